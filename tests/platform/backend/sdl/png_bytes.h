// PngBytes: RGBA pixels as the bytes of a PNG file, for tests that hand the painter a picture
// through content the way the game's own pictures arrive; TexelPng, such a picture to draw.
#pragma once

#include <stb_image_write.h>

#include <string>
#include <vector>

namespace sky {

inline std::string PngBytes(int width, int height, const std::vector<unsigned char>& rgba) {
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

// Every texel its own colour, with a checker for sharp edges, so a texel out of place shows;
// with `holes`, every ninth diagonal is see-through.
inline std::string TexelPng(int width, int height, bool holes = false) {
  std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<unsigned char>(x * 7 % 256);
      p[1] = static_cast<unsigned char>(y * 11 % 256);
      p[2] = ((x / 6 + y / 6) % 2) ? 220 : 20;
      p[3] = holes && (x + y) % 9 == 0 ? 0 : 255;
    }
  return PngBytes(width, height, px);
}

}  // namespace sky
