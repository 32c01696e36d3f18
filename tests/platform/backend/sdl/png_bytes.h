// PngBytes: RGBA pixels as the bytes of a PNG file, for tests that hand the painter a picture
// through content the way the game's own pictures arrive.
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

}  // namespace sky
