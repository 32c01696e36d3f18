// Painter: puts shapes on a canvas with coverage-based anti-aliasing.
#pragma once

#include "canvas.h"
#include "paint.h"
#include "shape.h"

namespace artgen {

class Painter {
 public:
  explicit Painter(Canvas& canvas) : canvas_(canvas) {}

  Canvas& canvas() { return canvas_; }

  // Drawing coordinates map to canvas pixels as p * zoom + offset, so a design can be laid
  // out once on a comfortable grid and fitted into any picture size.
  void SetView(float zoom, V2 offset) {
    zoom_ = zoom;
    offset_ = offset;
  }

  void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
  // An outline centred on the edge.
  void Stroke(const Shape& shape, float width, const Paint& paint, float opacity = 1);
  // A blurred fill: coverage ramps over `softness` pixels each side of the edge (shadows, glows).
  void Soft(const Shape& shape, float softness, const Paint& paint, float opacity = 1);
  // Fill a rectangle of the canvas without a shape (backdrops).
  void Flood(const Paint& paint);

 private:
  template <typename Coverage>
  void Cover(const Box& box, const Paint& paint, float opacity, Coverage coverage);

  Canvas& canvas_;
  float zoom_ = 1;
  V2 offset_{};
};

}  // namespace artgen
