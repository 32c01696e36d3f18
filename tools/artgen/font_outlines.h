// FontOutlines: glyph outlines from a TrueType font turned into Shapes, so lettering gets the
// same outlines and gloss as the rest of the art (the title logo).
#pragma once

#include <string>
#include <vector>

#include "shape.h"

struct stbtt_fontinfo;

namespace artgen {

class FontOutlines {
 public:
  struct Glyph {
    Shape shape;
    V2 origin;      // pen position on the baseline
    float advance;  // pixels
  };

  FontOutlines();
  ~FontOutlines();
  FontOutlines(const FontOutlines&) = delete;
  FontOutlines& operator=(const FontOutlines&) = delete;

  bool Load(const std::string& path);
  // One shape per visible letter of `text` (ASCII), baseline starting at `origin`.
  std::vector<Glyph> Layout(const std::string& text, float pixelHeight, V2 origin, float tracking = 0) const;

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo* info_ = nullptr;
};

}  // namespace artgen
