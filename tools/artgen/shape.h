// Shape: a region of the plane described by its signed distance (negative inside, in pixels),
// plus a bounding box. Distances give anti-aliasing, outlines and offsets for free.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "geometry.h"

namespace artgen {

class Shape {
 public:
  using Sdf = std::function<float(V2)>;

  Shape(Sdf sdf, Box bounds) : sdf_(std::make_shared<Sdf>(std::move(sdf))), bounds_(bounds) {}

  float Distance(V2 p) const { return (*sdf_)(p); }
  const Box& bounds() const { return bounds_; }

  static Shape Circle(V2 c, float r);
  static Shape Ellipse(V2 c, float rx, float ry);
  // Axis-aligned rectangle with rounded corners (radius clamped to half the short side).
  static Shape RoundRect(V2 min, V2 max, float radius);
  static Shape Capsule(V2 a, V2 b, float r);
  // A thick line through the points, round joins and caps.
  static Shape Polyline(const std::vector<V2>& points, float r);
  static Shape Polygon(const std::vector<V2>& points);
  // Several closed contours filled by the non-zero rule (font glyphs, shapes with holes).
  static Shape Contours(const std::vector<std::vector<V2>>& contours);
  static Shape Star(V2 c, int points, float outer, float inner, float rotation);
  static Shape Heart(V2 c, float size);
  // Everything below the line y = f(x) inside [x0, x1] (hills, waves, icing).
  static Shape Below(std::function<float(float)> surface, float x0, float x1, float bottom);

  Shape Grown(float d) const;      // offset outward (inward when negative)
  Shape Hollow(float width) const; // a band of that width along the edge
  Shape Union(const Shape& o) const;
  Shape SmoothUnion(const Shape& o, float k) const;  // blobby join
  Shape Intersect(const Shape& o) const;
  Shape Minus(const Shape& o) const;
  Shape Moved(V2 d) const;
  Shape Rotated(float radians, V2 pivot) const;
  Shape Scaled(V2 s, V2 pivot) const;  // distances stay approximately right for mild squash

 private:
  std::shared_ptr<Sdf> sdf_;
  Box bounds_;
};

// Points along a quadratic curve, for mouths, brows, arcs.
std::vector<V2> QuadCurve(V2 a, V2 control, V2 b, int steps = 16);
// Points on an arc of a circle from angle a0 to a1 (radians).
std::vector<V2> Arc(V2 c, float r, float a0, float a1, int steps = 24);

}  // namespace artgen
