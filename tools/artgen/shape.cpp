/*
 * Builds regions as distance functions and combines them. Factories wrap a formula and its
 * bounding box in a Shape; the operators return a new Shape whose function calls those of its
 * operands, so a picture becomes a tree of closures evaluated per point. Operands are held through
 * shared pointers, so the source shapes may go out of scope first. Whoever changes a formula must
 * keep its box in step. Y grows downward.
 */
#include "shape.h"

namespace artgen {

namespace {

// Projects p onto the line and clamps to the ends. For a = (0, 0), b = (10, 0), p = (13, 4) the
// ratio 1.3 becomes 1, giving distance 5 to b. A zero-length segment measures to a.
float SegmentDistance(V2 p, V2 a, V2 b) {
  V2 pa = p - a, ba = b - a;
  float len2 = Dot(ba, ba);
  float h = len2 > 0 ? Clamp(Dot(pa, ba) / len2, 0, 1) : 0;
  return Length(pa - ba * h);
}

Box BoxOf(const std::vector<V2>& pts) {
  Box b = Box::Empty();
  for (V2 p : pts) b = b.Including(p);
  return b;
}

// Unsigned distance to the edges and the non-zero winding number, over all contours.
float ContourDistance(const std::vector<std::vector<V2>>& contours, V2 p) {
  // With no contours this large positive value is returned, so every point counts as outside.
  float best = 1e9f;
  int winding = 0;
  for (const auto& c : contours) {
    size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
      // The modulo closes the contour, so callers need not repeat the first point.
      V2 a = c[i], b = c[(i + 1) % n];
      best = std::min(best, SegmentDistance(p, a, b));
      float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      // Counts edges crossing the row to the right of p. Including one end of the height range and
      // excluding the other makes a vertex exactly at p.y count once rather than twice when the
      // outline passes through it.
      if (a.y <= p.y) {
        if (b.y > p.y && side > 0) ++winding;
      } else if (b.y <= p.y && side < 0) {
        --winding;
      }
    }
  }
  // A hole wound against its outer contour sums to 0 and stays empty; wound the same way it sums
  // to 2 or -2 and is filled.
  return winding != 0 ? -best : best;
}

}  // namespace

Shape Shape::Circle(V2 c, float r) {
  return Shape([c, r](V2 p) { return Length(p - c) - r; }, Box{{c.x - r, c.y - r}, {c.x + r, c.y + r}});
}

Shape Shape::Ellipse(V2 c, float rx, float ry) {
  // First-order distance: the implicit function over its gradient; exact enough near the edge.
  return Shape(
      [c, rx, ry](V2 p) {
        V2 q = p - c;
        float k0 = Length(V2{q.x / rx, q.y / ry});
        float k1 = Length(V2{q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre the gradient vanishes and the formula would divide 0 by 0. The short
        // radius is the true depth there.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1) / k1;
      },
      Box{{c.x - rx, c.y - ry}, {c.x + rx, c.y + ry}});
}

Shape Shape::RoundRect(V2 min, V2 max, float radius) {
  V2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  float r = Clamp(radius, 0, std::min(half.x, half.y));
  return Shape(
      [c, half, r](V2 p) {
        // The absolute values fold all four corners into one, and q is measured from that corner's
        // arc centre. Outside it the length term rules, inside the larger component: at the centre
        // of a 20 by 10 box with radius 2, q is (-8, -3) and the result -3 - 2 = -5, the distance
        // to the nearer sides.
        V2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
        V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
      },
      Box{min, max});
}

Shape Shape::Capsule(V2 a, V2 b, float r) {
  Box box = Box::Empty().Including(a).Including(b).Grown(r);
  return Shape([a, b, r](V2 p) { return SegmentDistance(p, a, b) - r; }, box);
}

Shape Shape::Polyline(const std::vector<V2>& points, float r) {
  Box box = BoxOf(points).Grown(r);
  return Shape(
      [points, r](V2 p) {
        float best = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); ++i) best = std::min(best, SegmentDistance(p, points[i], points[i + 1]));
        // One point has no segment, so it is drawn as a dot; an empty list keeps the huge distance
        // and draws nothing.
        if (points.size() == 1) best = Length(p - points[0]);
        return best - r;
      },
      box);
}

Shape Shape::Polygon(const std::vector<V2>& points) { return Contours({points}); }

Shape Shape::Contours(const std::vector<std::vector<V2>>& contours) {
  Box box = Box::Empty();
  for (const auto& c : contours) box = box.Union(BoxOf(c));
  return Shape([contours](V2 p) { return ContourDistance(contours, p); }, box);
}

Shape Shape::Star(V2 c, int points, float outer, float inner, float rotation) {
  std::vector<V2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Outer and inner vertices alternate at half steps: five points give ten vertices 36 degrees
    // apart.
    float a = rotation + kPi * i / points - kPi / 2;
    pts.push_back(Polar(c, (i % 2 == 0) ? outer : inner, a));
  }
  return Polygon(pts);
}

Shape Shape::Heart(V2 c, float size) {
  // For size 100 the lobes have radius 30, sit 27 to either side and 12 above c, and the tip ends
  // 55 below it.
  float r = size * 0.3f;
  Shape left = Circle({c.x - r * 0.9f, c.y - r * 0.4f}, r);
  Shape right = Circle({c.x + r * 0.9f, c.y - r * 0.4f}, r);
  Shape tip = Polygon({{c.x - r * 1.83f, c.y - r * 0.15f}, {c.x + r * 1.83f, c.y - r * 0.15f}, {c.x, c.y + size * 0.55f}});
  return left.SmoothUnion(right, r * 0.3f).SmoothUnion(tip, r * 0.3f);
}

Shape Shape::Below(std::function<float(float)> surface, float x0, float x1, float bottom) {
  float top = bottom;
  // The smallest y is the highest point. Heights are sampled once per unit, so the surface should
  // change little between samples.
  for (float x = x0; x <= x1; x += 1) top = std::min(top, surface(x));
  // Vertical distance scaled by the local slope approximates the true distance to the curve.
  return Shape(
      [surface, x0, x1, bottom](V2 p) {
        float s = surface(p.x);
        // Reads half a unit to both sides, so surface must also accept values just outside x0 and
        // x1. At slope 1 a vertical gap of 10 counts as about 7.1.
        float slope = (surface(p.x + 0.5f) - surface(p.x - 0.5f));
        float dy = (s - p.y) / std::sqrt(1 + slope * slope);
        float d = std::max(dy, p.y - bottom);
        d = std::max(d, std::max(x0 - p.x, p.x - x1));
        return d;
      },
      Box{{x0, top}, {x1, bottom}});
}

Shape Shape::Grown(float d) const {
  auto f = sdf_;
  // A negative d shrinks the region but keeps the old box, which still covers it.
  return Shape([f, d](V2 p) { return (*f)(p) - d; }, bounds_.Grown(std::max(d, 0.0f)));
}

Shape Shape::Hollow(float width) const {
  auto f = sdf_;
  // The band is centred on the edge: width 4 reaches 2 outward and 2 inward, so the box grows by
  // half the width.
  float h = width * 0.5f;
  return Shape([f, h](V2 p) { return std::fabs((*f)(p)) - h; }, bounds_.Grown(h));
}

Shape Shape::Union(const Shape& o) const {
  auto f = sdf_, g = o.sdf_;
  return Shape([f, g](V2 p) { return std::min((*f)(p), (*g)(p)); }, bounds_.Union(o.bounds_));
}

Shape Shape::SmoothUnion(const Shape& o, float k) const {
  auto f = sdf_, g = o.sdf_;
  return Shape(
      [f, g, k](V2 p) {
        float a = (*f)(p), b = (*g)(p);
        // k must not be 0. Once the distances differ by k or more, h reaches 0 or 1 and the join
        // has no effect. Where they are equal the result drops by k / 4, the largest bulge, which
        // is why the box grows by that much.
        float h = Clamp(0.5f + 0.5f * (b - a) / k, 0, 1);
        return Mix(b, a, h) - k * h * (1 - h);
      },
      bounds_.Union(o.bounds_).Grown(k * 0.25f));
}

Shape Shape::Intersect(const Shape& o) const {
  auto f = sdf_, g = o.sdf_;
  return Shape([f, g](V2 p) { return std::max((*f)(p), (*g)(p)); }, bounds_.Intersect(o.bounds_));
}

Shape Shape::Minus(const Shape& o) const {
  auto f = sdf_, g = o.sdf_;
  // Negating the other distance swaps its inside and outside. Cutting never enlarges a region, so
  // the box is kept.
  return Shape([f, g](V2 p) { return std::max((*f)(p), -(*g)(p)); }, bounds_);
}

Shape Shape::Moved(V2 d) const {
  auto f = sdf_;
  return Shape([f, d](V2 p) { return (*f)(p - d); }, bounds_.Moved(d));
}

Shape Shape::Rotated(float radians, V2 pivot) const {
  auto f = sdf_;
  float c = std::cos(radians), s = std::sin(radians);
  Box box = Box::Empty();
  V2 corners[4] = {bounds_.min, {bounds_.max.x, bounds_.min.y}, bounds_.max, {bounds_.min.x, bounds_.max.y}};
  // Boxes stay axis-aligned, so all four turned corners are needed: a 10 by 10 box turned 45
  // degrees becomes about 14.1 wide.
  for (V2 k : corners) {
    V2 q = k - pivot;
    box = box.Including({pivot.x + q.x * c - q.y * s, pivot.y + q.x * s + q.y * c});
  }
  return Shape(
      [f, c, s, pivot](V2 p) {
        V2 q = p - pivot;
        // Turns the sample point backwards, the inverse of the corner rotation above.
        return (*f)({pivot.x + q.x * c + q.y * s, pivot.y - q.x * s + q.y * c});
      },
      box);
}

Shape Shape::Scaled(V2 s, V2 pivot) const {
  auto f = sdf_;
  // The smaller factor keeps distances from being overstated under uneven scaling. Both factors
  // must be positive: they are divisors, and a negative one would swap the box's sides.
  float k = std::min(s.x, s.y);
  Box box{{pivot.x + (bounds_.min.x - pivot.x) * s.x, pivot.y + (bounds_.min.y - pivot.y) * s.y},
          {pivot.x + (bounds_.max.x - pivot.x) * s.x, pivot.y + (bounds_.max.y - pivot.y) * s.y}};
  return Shape([f, s, k, pivot](V2 p) { return (*f)({pivot.x + (p.x - pivot.x) / s.x, pivot.y + (p.y - pivot.y) / s.y}) * k; },
               box);
}

std::vector<V2> QuadCurve(V2 a, V2 control, V2 b, int steps) {
  std::vector<V2> pts;
  for (int i = 0; i <= steps; ++i) {
    // Both ends are included, giving steps + 1 points; steps must be at least 1. Halfway, the
    // point is a quarter a, half control and a quarter b, so the curve bends towards control
    // without touching it.
    float t = static_cast<float>(i) / steps;
    pts.push_back(Lerp(Lerp(a, control, t), Lerp(control, b, t), t));
  }
  return pts;
}

std::vector<V2> Arc(V2 c, float r, float a0, float a1, int steps) {
  std::vector<V2> pts;
  for (int i = 0; i <= steps; ++i) pts.push_back(Polar(c, r, Mix(a0, a1, static_cast<float>(i) / steps)));
  return pts;
}

}  // namespace artgen
