// The font check against the shipped UI font, whole and with one fault put in at a time: each
// fault is one that would send stb_truetype outside the data.
#include "platform/ui/font_file.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace sky {
namespace {

using Bytes = std::vector<unsigned char>;
constexpr uint32_t kSelf = 0x10000;

Bytes RealFont() {
  std::ifstream in(test::RealContentDir() + "/assets/fonts/ui_font.ttf", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U16(const Bytes& b, size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }
uint32_t U32(const Bytes& b, size_t at) { return (U16(b, at) << 16) | U16(b, at + 2); }
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v >> 16);
  Put16(b, at + 2, v & 0xFFFF);
}

// Where the directory entry of `tag` is.
size_t Entry(const Bytes& b, const char* tag) {
  for (size_t i = 0; i < U16(b, 4); ++i) {
    size_t at = 12 + i * 16;
    if (std::string(reinterpret_cast<const char*>(&b[at]), 4) == tag) return at;
  }
  ADD_FAILURE() << "the UI font has no " << tag;
  return 0;
}
size_t Offset(const Bytes& b, const char* tag) { return U32(b, Entry(b, tag) + 8); }

// Where glyph `glyph` starts in the file and how many bytes it has.
size_t GlyphAt(const Bytes& b, uint32_t glyph, size_t& length) {
  size_t loca = Offset(b, "loca");
  bool longIndex = U16(b, Offset(b, "head") + 50) == 1;
  size_t start = longIndex ? U32(b, loca + glyph * 4) : U16(b, loca + glyph * 2) * 2;
  size_t end = longIndex ? U32(b, loca + glyph * 4 + 4) : U16(b, loca + glyph * 2 + 2) * 2;
  length = end - start;
  return Offset(b, "glyf") + start;
}

// Turns the first glyph of at least 20 bytes into one made of one part, `part`; returns where it
// starts and its number.
size_t MakeComposite(Bytes& b, uint32_t part, uint32_t& glyph) {
  uint32_t glyphs = U16(b, Offset(b, "maxp") + 4);
  for (glyph = 1; glyph < glyphs; ++glyph) {
    size_t length = 0;
    size_t at = GlyphAt(b, glyph, length);
    if (length < 20) continue;
    Put16(b, at, 0xFFFF);      // −1 contours: made of parts
    Put16(b, at + 10, 2 | 1);  // offsets as x/y values, in words; no further part
    Put16(b, at + 12, part == kSelf ? glyph : part);
    Put32(b, at + 14, 0);
    return at;
  }
  ADD_FAILURE() << "the UI font has no glyph of 20 bytes";
  return 0;
}

// Turns the first glyph of at least 20 bytes into the letter H moved right by `dx` and, unless
// `scale` is 0, scaled by it (2.14 fixed point).
void PlacePart(Bytes& b, int dx, uint32_t scale) {
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, b.data(), 0));
  uint32_t glyph = 0;
  size_t at = MakeComposite(b, static_cast<uint32_t>(stbtt_FindGlyphIndex(&info, 'H')), glyph);
  Put16(b, at + 14, static_cast<uint16_t>(dx));
  if (scale == 0) return;
  Put16(b, at + 10, 2 | 1 | 8);  // with one scale for both axes
  Put16(b, at + 18, scale);
}

// Turns the first glyph of at least 20 bytes into an outline of one point with `flag` (bit 0:
// on the curve) at (0, 0).
void MakeLonePoint(Bytes& b, unsigned char flag) {
  uint32_t glyph = 0;
  size_t at = MakeComposite(b, 0, glyph);
  Put16(b, at, 1);       // one contour
  Put16(b, at + 10, 0);  // ending at point 0
  Put16(b, at + 12, 0);  // no instructions
  b[at + 14] = flag;     // x and y as two-byte steps
  Put32(b, at + 15, 0);
}

// The format 4 map the reader picks (the UI font's is one).
size_t SegmentMap(const Bytes& b) {
  size_t cmap = Offset(b, "cmap");
  size_t map = 0;
  for (size_t i = 0; i < U16(b, cmap + 2); ++i) {
    size_t rec = cmap + 4 + i * 8;
    if (U16(b, rec) == 3 && U16(b, rec + 2) == 1) map = cmap + U32(b, rec + 4);
  }
  EXPECT_EQ(U16(b, map), 4u);
  return map;
}

TEST(FontFile, TheShippedFontPasses) {
  Bytes font = RealFont();
  ASSERT_GT(font.size(), 10000u);
  EXPECT_EQ(FontFile::Check(font.data(), font.size()), "");
}

TEST(FontFile, EveryCutOfTheFontIsRefused) {
  const Bytes font = RealFont();
  for (size_t length : {size_t{0}, size_t{1}, size_t{4}, size_t{11}, size_t{12}, size_t{200}, size_t{268},
                        size_t{1000}, size_t{5000}, size_t{20000}, font.size() / 2, font.size() - 1}) {
    SCOPED_TRACE(length);
    Bytes cut(font.begin(), font.begin() + static_cast<long>(length));
    EXPECT_NE(FontFile::Check(cut.data(), cut.size()), "");
  }
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
  const char* says;
};

TEST(FontFile, DamageTheReaderWouldTrustIsNamed) {
  const Damage cases[] = {
      {"more tables than the directory holds", [](Bytes& b) { Put16(b, 4, 0xFFFF); }, "table directory is cut short"},
      {"a table running past the end",
       [](Bytes& b) { Put32(b, Entry(b, "glyf") + 12, static_cast<uint32_t>(b.size())); },
       "'glyf' table lies outside the file"},
      {"no glyph outlines", [](Bytes& b) { b[Entry(b, "glyf")] = 'x'; }, "no 'glyf' table"},
      {"PostScript outlines", [](Bytes& b) { Put32(b, 0, 0x4F54544F); }, "PostScript outlines"},
      {"a collection", [](Bytes& b) { Put32(b, 0, 0x74746366); }, "font collection"},
      {"units per em of zero", [](Bytes& b) { Put16(b, Offset(b, "head") + 18, 0); }, "units per em"},
      {"an unknown glyph index format", [](Bytes& b) { Put16(b, Offset(b, "head") + 50, 7); }, "unknown format"},
      {"no glyphs", [](Bytes& b) { Put16(b, Offset(b, "maxp") + 4, 0); }, "no glyphs"},
      {"more glyphs than the index holds", [](Bytes& b) { Put16(b, Offset(b, "maxp") + 4, 0xFFFF); }, "cut short"},
      {"no line height",
       [](Bytes& b) { Put16(b, Offset(b, "hhea") + 6, U16(b, Offset(b, "hhea") + 4)); },
       "line height"},
      {"more glyph widths than glyphs", [](Bytes& b) { Put16(b, Offset(b, "hhea") + 34, 0xFFFF); }, "glyph widths"},
      {"a glyph index past the outlines",
       [](Bytes& b) {
         bool longIndex = U16(b, Offset(b, "head") + 50) == 1;
         size_t at = Offset(b, "loca") + (longIndex ? 4 * 40 : 2 * 40);
         if (longIndex) Put32(b, at, 0x7FFFFFF0);
         else Put16(b, at, 0xFFFF);
       },
       "outside the 'glyf' table"},
      {"a glyph whose instructions run past it",
       [](Bytes& b) {
         uint32_t g = 0;
         size_t at = MakeComposite(b, 0, g);
         Put16(b, at, 1);            // one contour
         Put16(b, at + 10, 3);       // of four points
         Put16(b, at + 12, 0xFFF0);  // after more instructions than the glyph holds
       },
       "is damaged"},
      {"a glyph of one point on the curve", [](Bytes& b) { MakeLonePoint(b, 1); }, ""},
      {"a glyph of one point off the curve, which the reader takes the point after as its start",
       [](Bytes& b) { MakeLonePoint(b, 0); },
       "is damaged"},
      {"a glyph made of a part",
       [](Bytes& b) {
         uint32_t g = 0;
         MakeComposite(b, 3, g);
       },
       ""},
      {"a part moved and scaled within the coordinates", [](Bytes& b) { PlacePart(b, 17000, 0x4000); }, ""},
      {"a part moved beyond the coordinates", [](Bytes& b) { PlacePart(b, 32767, 0); }, "beyond the coordinates"},
      {"a part scaled beyond the coordinates",
       [](Bytes& b) { PlacePart(b, 17000, 0x7FFF); },
       "beyond the coordinates"},
      {"a glyph made of itself",
       [](Bytes& b) {
         uint32_t g = 0;
         MakeComposite(b, kSelf, g);
       },
       "contains itself"},
      {"a part past the glyphs",
       [](Bytes& b) {
         uint32_t g = 0;
         MakeComposite(b, 0xFFFE, g);
       },
       "is damaged"},
      {"no Unicode character map",
       [](Bytes& b) {
         size_t cmap = Offset(b, "cmap");
         for (size_t i = 0; i < U16(b, cmap + 2); ++i) Put16(b, cmap + 4 + i * 8, 1);
       },
       "no Unicode character map"},
      {"a character map search the reader would run off",
       [](Bytes& b) { Put16(b, SegmentMap(b) + 12, 0xFFFE); },
       "character map is damaged"},
      {"a character map range pointing past the map",
       [](Bytes& b) {
         size_t map = SegmentMap(b);
         uint32_t segments = U16(b, map + 6) / 2;
         Put16(b, map + 16 + segments * 6, 0xFFF0);
       },
       "character map is damaged"},
      {"a character map of an unread kind", [](Bytes& b) { Put16(b, SegmentMap(b), 2); }, "format 2"},
      {"more kerning pairs than the table holds", [](Bytes& b) { Put16(b, Offset(b, "kern") + 10, 0xFFFF); },
       "'kern' table is cut short"},
  };
  const Bytes font = RealFont();
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    Bytes b = font;
    d.apply(b);
    std::string wrong = FontFile::Check(b.data(), b.size());
    if (*d.says) EXPECT_NE(wrong.find(d.says), std::string::npos) << wrong;
    else EXPECT_EQ(wrong, "");
  }
}

// The reader sizes a glyph's bitmap from the box the glyph declares; an outline reaching past
// it trips the rasteriser, so such a glyph is not drawn (the text shows '?').
TEST(FontFile, OnlyGlyphsInsideTheirBoxesAreDrawn) {
  const Bytes font = RealFont();
  stbtt_fontinfo shipped;
  ASSERT_TRUE(stbtt_InitFont(&shipped, font.data(), 0));
  const auto letter = static_cast<uint32_t>(stbtt_FindGlyphIndex(&shipped, 'H'));
  // A glyph made of the letter moved by (dx, 0), declaring a box wide enough for it unmoved.
  auto composite = [&](Bytes& b, int dx) {
    uint32_t glyph = 0;
    size_t at = MakeComposite(b, letter, glyph);
    for (size_t field : {2, 4}) Put16(b, at + field, static_cast<uint16_t>(-4000));
    for (size_t field : {6, 8}) Put16(b, at + field, 8000);
    Put16(b, at + 14, static_cast<uint16_t>(dx));
    return glyph;
  };
  auto box = [](const Bytes& b, uint32_t glyph) {
    size_t length = 0;
    return GlyphAt(b, glyph, length);
  };
  struct Case {
    const char* name;
    std::function<uint32_t(Bytes&)> apply;  // gives the glyph it concerns
    bool drawable;
  };
  const Case cases[] = {
      {"as shipped", [&](Bytes&) { return letter; }, true},
      {"its box's top put at its bottom",
       [&](Bytes& b) {
         Put16(b, box(b, letter) + 8, U16(b, box(b, letter) + 4));
         return letter;
       },
       false},
      {"its box a unit narrower",
       [&](Bytes& b) {
         Put16(b, box(b, letter) + 6, U16(b, box(b, letter) + 6) - 1);
         return letter;
       },
       false},
      {"a part inside the box", [&](Bytes& b) { return composite(b, 0); }, true},
      {"a part moved out of the box", [&](Bytes& b) { return composite(b, 20000); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = font;
    const uint32_t glyph = c.apply(b);
    ASSERT_EQ(FontFile::Check(b.data(), b.size()), "");
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, b.data(), 0));
    EXPECT_EQ(FontFile::Drawable(info, static_cast<int>(glyph)), c.drawable);
    EXPECT_TRUE(FontFile::Drawable(info, stbtt_FindGlyphIndex(&info, 'x')));
    EXPECT_FALSE(FontFile::Drawable(info, 0));
    EXPECT_FALSE(FontFile::Drawable(info, info.numGlyphs));
  }
}

}  // namespace
}  // namespace sky
