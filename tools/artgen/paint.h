// Paint: the colour a shape is filled with at each point — flat, or a gradient.
#pragma once

#include <functional>
#include <vector>

#include "geometry.h"

namespace artgen {

struct ColorStop {
  float t;
  Rgba color;
};

class Paint {
 public:
  using Fn = std::function<Rgba(V2)>;

  Paint(Rgba solid);  // NOLINT: a colour is the common case
  explicit Paint(Fn fn) : fn_(std::move(fn)) {}

  Rgba At(V2 p) const { return fn_ ? fn_(p) : solid_; }

  static Paint Linear(V2 from, V2 to, std::vector<ColorStop> stops);
  static Paint Vertical(float y0, Rgba top, float y1, Rgba bottom) { return Linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}}); }
  static Paint Radial(V2 centre, float radius, std::vector<ColorStop> stops);

 private:
  Rgba solid_{};
  Fn fn_;
};

Rgba SampleStops(const std::vector<ColorStop>& stops, float t);

}  // namespace artgen
