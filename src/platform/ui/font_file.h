// FontFile: a check of a TrueType font's bytes before stb_truetype reads them. stb_truetype
// trusts every offset and count in the file, so a damaged or hostile font makes it read far
// outside the data. The check walks everything the UI font code reaches (the table directory,
// every table's place and length, the character map, the glyph index, every glyph outline and
// the kerning pairs) and says in words what is wrong with the first fault it finds.
//
// Kerning through GPOS is not checked; readers turn it off and use the kern table only. Nor is
// the character map's closing U+FFFF entry: readers never ask for U+FFFF.
#pragma once

#include <cstddef>
#include <string>

struct stbtt_fontinfo;

namespace sky {

class FontFile {
 public:
  // Empty when stb_truetype can read the font without stepping outside `data`.
  static std::string Check(const unsigned char* data, size_t size);

  // Whether a glyph of a checked font can be drawn: a real glyph whose outline, as the reader
  // builds it (parts placed and scaled), stays inside the box the glyph declares. The reader
  // sizes the bitmap from that box and its rasteriser loses track of edges that start above it.
  static bool Drawable(const stbtt_fontinfo& font, int glyph);
};

}  // namespace sky
