// Small 2D maths shared by the drawing code: points, boxes and straight-alpha colours.
#pragma once

#include <algorithm>
#include <cmath>

namespace artgen {

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x = 0, y = 0;
  friend V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
  friend V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
  friend V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
  friend V2 operator*(float s, V2 a) { return {a.x * s, a.y * s}; }
};

inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(V2 a) { return std::sqrt(Dot(a, a)); }
// With lo above hi the result is hi, since the upper bound is applied last.
inline float Clamp(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }
// t is not clamped, so values outside 0 … 1 run past a or b.
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline V2 Lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float e0, float e1, float x) {
  float t = Clamp((x - e0) / (e1 - e0), 0, 1);
  return t * t * (3 - 2 * t);
}
// Angle in radians. With y pointing down, kPi / 2 lies below the centre.
inline V2 Polar(V2 c, float r, float angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

struct Box {
  V2 min, max;
  // Inverted bounds, so the first Including or Union takes over the other operand's limits.
  static Box Empty() { return {{1e9f, 1e9f}, {-1e9f, -1e9f}}; }
  // A box of zero width or height does not count as empty.
  bool empty() const { return max.x < min.x || max.y < min.y; }
  Box Grown(float d) const { return {{min.x - d, min.y - d}, {max.x + d, max.y + d}}; }
  Box Moved(V2 d) const { return {min + d, max + d}; }
  Box Union(const Box& o) const {
    return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)}, {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
  }
  // Boxes that do not meet give inverted bounds, which empty() reports: x 0 … 10 with 20 … 30
  // gives min 20 and max 10.
  Box Intersect(const Box& o) const {
    return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
  }
  Box Including(V2 p) const {
    return {{std::min(min.x, p.x), std::min(min.y, p.y)}, {std::max(max.x, p.x), std::max(max.y, p.y)}};
  }
};

// Straight (not premultiplied) alpha, components 0 … 1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// Takes 0xRRGGBB: 0xFF8000 becomes 1, 0.502, 0.
inline Rgba Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}
inline Rgba MixColor(Rgba a, Rgba b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace artgen
