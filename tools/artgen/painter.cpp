/*
 * Rasterises shapes by turning distance from the edge into coverage for each pixel. Fill, Soft and
 * Flood hand Cover a box in design coordinates and a coverage function, and Stroke fills a
 * hollowed shape. Cover maps the box through the current view, clips it to the canvas and blends
 * the paint.
 */
#include "painter.h"

namespace artgen {

template <typename Coverage>
void Painter::Cover(const Box& design, const Paint& paint, float opacity, Coverage coverage) {
  Box box{design.min * zoom_ + offset_, design.max * zoom_ + offset_};
  float inv = 1 / zoom_;
  int x0 = std::max(0, static_cast<int>(std::floor(box.min.x)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(box.min.y)) - 1);
  int x1 = std::min(canvas_.width() - 1, static_cast<int>(std::ceil(box.max.x)) + 1);
  int y1 = std::min(canvas_.height() - 1, static_cast<int>(std::ceil(box.max.y)) + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      V2 p = (V2{x + 0.5f, y + 0.5f} - offset_) * inv;
      float cov = coverage(p);
      if (cov <= 0) continue;
      Rgba c = paint.At(p);
      c.a *= cov * opacity;
      canvas_.Blend(x, y, c);
    }
  }
}

void Painter::Fill(const Shape& shape, const Paint& paint, float opacity) {
  // Distance is in design units, so it is scaled to pixels to keep the edge ramp one pixel wide at
  // any zoom. A pixel centre on the edge gets 0.5, and one a quarter pixel inside gets 0.75.
  Cover(shape.bounds(), paint, opacity, [&](V2 p) { return Clamp(0.5f - shape.Distance(p) * zoom_, 0, 1); });
}

void Painter::Stroke(const Shape& shape, float width, const Paint& paint, float opacity) {
  Fill(shape.Hollow(width), paint, opacity);
}

void Painter::Soft(const Shape& shape, float softness, const Paint& paint, float opacity) {
  float s = std::max(softness, 0.5f / zoom_);
  Cover(shape.bounds().Grown(s), paint, opacity, [&](V2 p) { return 1 - SmoothStep(-s, s, shape.Distance(p)); });
}

void Painter::Flood(const Paint& paint) {
  V2 size{static_cast<float>(canvas_.width()), static_cast<float>(canvas_.height())};
  Box all{(V2{0, 0} - offset_) * (1 / zoom_), (size - offset_) * (1 / zoom_)};
  Cover(all, paint, 1, [](V2) { return 1.0f; });
}

}  // namespace artgen
