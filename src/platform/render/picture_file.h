// PictureFile: PNG files read into RGBA pixels. Pictures larger than kMaxSide on either side
// are refused from their header, before a pixel is decoded (a small file can claim a picture
// of gigabytes); damaged files are refused with what is wrong in words.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace sky {

class PictureFile {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;

  struct Pixels {
    struct Free {
      void operator()(unsigned char* p) const;
    };
    int width = 0, height = 0;
    std::unique_ptr<unsigned char[], Free> rgba;  // width × height × 4 bytes
  };

  // Reads the PNG file at `path`; on failure `error` names the file and says what is wrong.
  static bool Read(const std::string& path, Pixels& out, std::string& error);
  // The same for PNG bytes in memory; `error` says what is wrong.
  static bool Decode(const unsigned char* data, size_t size, Pixels& out, std::string& error);

  // Fully transparent pixels take the average colour of their visible neighbours, twice over,
  // so filtered scaling blends edges towards the picture's own colours instead of black.
  static void BleedEdges(Pixels& pixels);
  // Read, then BleedEdges: a picture as the renderer draws it.
  static bool ReadForDrawing(const std::string& path, Pixels& out, std::string& error);
};

}  // namespace sky
