/*
 * Builds gradient paints as functions: Linear and Radial turn a point into a position t, and
 * SampleStops turns t into a colour.
 */
#include "paint.h"

namespace artgen {

Paint::Paint(Rgba solid) : solid_(solid) {}

// Stops must be in rising order of t; positions outside them take the nearest end colour.
Rgba SampleStops(const std::vector<ColorStop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().t) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].t) {
      float span = stops[i].t - stops[i - 1].t;
      float k = span > 0 ? (t - stops[i - 1].t) / span : 1;
      return MixColor(stops[i - 1].color, stops[i].color, k);
    }
  }
  return stops.back().color;
}

Paint Paint::Linear(V2 from, V2 to, std::vector<ColorStop> stops) {
  V2 d = to - from;
  // The floor avoids dividing by zero when both ends coincide.
  float len2 = std::max(Dot(d, d), 1e-6f);
  return Paint(Fn([from, d, len2, stops = std::move(stops)](V2 p) { return SampleStops(stops, Dot(p - from, d) / len2); }));
}

Paint Paint::Radial(V2 centre, float radius, std::vector<ColorStop> stops) {
  return Paint(Fn([centre, radius, stops = std::move(stops)](V2 p) { return SampleStops(stops, Length(p - centre) / radius); }));
}

}  // namespace artgen
