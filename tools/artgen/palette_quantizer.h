// PaletteQuantizer: reduces a picture to at most 256 RGBA colours (median cut refined by a
// few k-means rounds) so it can be stored as an indexed PNG, several times smaller for this
// kind of flat, outlined art.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

class PaletteQuantizer {
 public:
  struct Result {
    std::vector<uint8_t> palette;  // RGBA, straight alpha, 4 bytes per entry
    std::vector<uint8_t> indices;  // one per pixel
    double rmsError = 0;           // per channel, in 0 … 255 premultiplied units
  };
  static Result Quantize(const std::vector<uint8_t>& rgba, int maxColors = 256);
};

}  // namespace artgen
