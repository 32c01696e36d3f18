// PngFile: writes pictures as the smallest PNG that still looks right — indexed (palette with
// transparency) when 256 colours hold the picture closely, true colour otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

class PngFile {
 public:
  // `rgba` is 8-bit straight alpha. Returns false when the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
  // Largest acceptable palette error (RMS per channel, 0 … 255) before true colour is used.
  static constexpr double kMaxPaletteError = 1.6;

 private:
  static bool WriteIndexed(const std::string& path, int width, int height, const std::vector<uint8_t>& palette,
                           const std::vector<uint8_t>& indices);
};

}  // namespace artgen
