// Canvas: a picture being drawn, kept as premultiplied float RGBA so layers blend cleanly,
// written out as an 8-bit straight-alpha PNG.
#pragma once

#include <string>
#include <vector>

#include "geometry.h"

namespace artgen {

class Canvas {
 public:
  struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  };

  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Source-over with a straight-alpha colour whose alpha already holds the coverage.
  void Blend(int x, int y, Rgba c);
  // Copies another canvas on top at an offset, scaled by an integer-free factor (box filter).
  void Stamp(const Canvas& src, int dx, int dy, int dw, int dh);

  // 8-bit RGBA, straight alpha. Fully transparent pixels take the colour of a nearby visible
  // one, so filtered scaling in the game does not pull dark fringes in from the edges.
  std::vector<unsigned char> ToRgba8() const;
  bool WritePng(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<Pixel> pixels_;
};

}  // namespace artgen
