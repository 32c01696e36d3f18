/*
 * Composites colours as premultiplied floats and converts them to 8-bit straight alpha only for
 * export. Blend and Stamp both lay a source over what is already there, one for a single pixel and
 * the other for a whole canvas. WritePng passes the bytes from ToRgba8 to PngFile.
 */
#include "canvas.h"

#include "png_file.h"

namespace artgen {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Canvas::Blend(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a <= 0) return;
  Pixel& p = at(x, y);
  float a = Clamp(c.a, 0, 1), k = 1 - a;
  // The incoming colour is straight, so it is multiplied by a; the stored one is premultiplied and
  // only fades by k. White at alpha 0.5 over opaque black gives 0.5 with alpha 1.
  p.r = c.r * a + p.r * k;
  p.g = c.g * a + p.g * k;
  p.b = c.b * a + p.b * k;
  p.a = a + p.a * k;
}

void Canvas::Stamp(const Canvas& src, int dx, int dy, int dw, int dh) {
  float sx = static_cast<float>(src.width_) / dw, sy = static_cast<float>(src.height_) / dh;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      // Each target pixel averages the source box it covers: halving the size, x 3 reads columns 6
      // and 7. The max keeps the box at least one pixel wide when enlarging.
      int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      Pixel sum;
      int n = 0;
      for (int v = y0; v < y1 && v < src.height_; ++v) {
        for (int u = x0; u < x1 && u < src.width_; ++u) {
          const Pixel& s = src.at(u, v);
          sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
          ++n;
        }
      }
      if (n == 0 || sum.a <= 0) continue;
      int tx = dx + x, ty = dy + y;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      Pixel& p = at(tx, ty);
      // The averages are already premultiplied, so they are added without another multiplication
      // by a.
      float a = sum.a / n, k = 1 - a;
      p.r = sum.r / n + p.r * k;
      p.g = sum.g / n + p.g * k;
      p.b = sum.b / n + p.b * k;
      p.a = a + p.a * k;
    }
  }
}

std::vector<unsigned char> Canvas::ToRgba8() const {
  std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4, 0);
  auto q = [](float v) { return static_cast<unsigned char>(Clamp(v, 0, 1) * 255.0f + 0.5f); };
  std::vector<char> known(static_cast<size_t>(width_) * height_, 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Pixel& p = at(x, y);
      size_t i = static_cast<size_t>(y) * width_ + x;
      unsigned char a = q(p.a);
      // Pixels whose alpha rounds to 0 stay unknown for the bleed below; skipping them also avoids
      // dividing by zero.
      if (a == 0) continue;
      out[i * 4 + 0] = q(p.r / p.a);
      out[i * 4 + 1] = q(p.g / p.a);
      out[i * 4 + 2] = q(p.b / p.a);
      out[i * 4 + 3] = a;
      known[i] = 1;
    }
  }
  // Two rings of colour bleed are enough for bilinear filtering at the scales the game uses.
  for (int pass = 0; pass < 2; ++pass) {
    // New pixels are marked in a copy, so they become sources only in the next pass. The colour
    // thus spreads one pixel per pass whatever the scan order.
    std::vector<char> next = known;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        size_t i = static_cast<size_t>(y) * width_ + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int v = -1; v <= 1; ++v) {
          for (int u = -1; u <= 1; ++u) {
            int nx = x + u, ny = y + v;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            size_t j = static_cast<size_t>(ny) * width_ + nx;
            if (!known[j]) continue;
            r += out[j * 4], g += out[j * 4 + 1], b += out[j * 4 + 2], ++n;
          }
        }
        if (n == 0) continue;
        // Only the colour is written; alpha stays 0, so the pixel remains invisible.
        out[i * 4 + 0] = static_cast<unsigned char>(r / n);
        out[i * 4 + 1] = static_cast<unsigned char>(g / n);
        out[i * 4 + 2] = static_cast<unsigned char>(b / n);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
  return out;
}

bool Canvas::WritePng(const std::string& path) const {
  return PngFile::Write(path, width_, height_, ToRgba8());
}

}  // namespace artgen
