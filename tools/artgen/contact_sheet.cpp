/*
 * Lays images out in captioned grids on a single canvas. Make tiles pictures already held by an
 * AssetWriter, while Montage reads PNG files through ReadPng and scales them to one height. Both
 * work out the page size first, flood the background, then place tiles row by row from their
 * index, so later drawing lands on top. Captions are glyph shapes from the font, filled one by
 * one. The column count is a divisor in both, so it must be at least 1.
 */
#include "contact_sheet.h"

#include <algorithm>

#include <stb_image.h>

#include "painter.h"

namespace artgen {

namespace {
// A 1×1 canvas when the file cannot be read.
Canvas ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return Canvas(1, 1);
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Four bytes per pixel because stbi_load was asked for four channels, whatever the file
      // holds. The size_t cast comes first so the offset is not computed in int.
      const unsigned char* s = data + (static_cast<size_t>(y) * w + x) * 4;
      // Colour is multiplied by alpha before it is stored: white with an alpha byte of 51 has a =
      // 0.2 and is stored as 0.2 in all four components.
      const float a = s[3] / 255.0f;
      c.at(x, y) = {s[0] / 255.0f * a, s[1] / 255.0f * a, s[2] / 255.0f * a, a};
    }
  }
  stbi_image_free(data);
  return c;
}
}  // namespace

Canvas ContactSheet::Make(const AssetWriter& assets, const FontOutlines& font, const std::string& prefix, int cell, int columns,
                          bool enlarge) {
  std::vector<const AssetWriter::Entry*> chosen;
  for (const auto& e : assets.pictures()) {
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    if (e.stem.rfind(prefix, 0) == 0) chosen.push_back(&e);
  }
  int label = 16;
  // Rounds up: 10 pictures in 4 columns give (10 + 3) / 4 = 3 rows. No pictures give 0, which the
  // canvas height below raises to 1.
  int rows = static_cast<int>((chosen.size() + columns - 1) / columns);
  Canvas sheet(columns * cell, std::max(1, rows) * (cell + label));
  Painter p(sheet);
  p.Flood(Hex(0x9aa3b5));
  for (size_t i = 0; i < chosen.size(); ++i) {
    int cx = static_cast<int>(i % columns) * cell, cy = static_cast<int>(i / columns) * (cell + label);
    // Checkers show transparency.
    for (int y = 0; y < cell; y += 8) {
      for (int x = 0; x < cell; x += 8) {
        bool dark = ((x + y) / 8) % 2;
        p.Fill(Shape::RoundRect({static_cast<float>(cx + x), static_cast<float>(cy + y)}, {static_cast<float>(cx + x + 8), static_cast<float>(cy + y + 8)}, 0),
               dark ? Hex(0xc8ccd6) : Hex(0xe4e7ee));
      }
    }
    const Canvas& src = chosen[i]->canvas;
    // One factor for both axes keeps the proportions, with 2 pixels free on each side. A 128×64
    // picture in a cell of 100 gets min(0.75, 1.5) = 0.75 and becomes 96×48.
    float k = std::min(static_cast<float>(cell - 4) / src.width(), static_cast<float>(cell - 4) / src.height());
    if (!enlarge) k = std::min(k, 1.0f);
    int w = std::max(1, static_cast<int>(src.width() * k)), h = std::max(1, static_cast<int>(src.height() * k));
    sheet.Stamp(src, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h);
    for (const auto& g : font.Layout(chosen[i]->stem, 14, {static_cast<float>(cx + 3), static_cast<float>(cy + cell + 12)})) {
      p.Fill(g.shape, Hex(0x101020));
    }
  }
  return sheet;
}

Canvas ContactSheet::Montage(const std::vector<Shot>& shots, const FontOutlines& font, int columns, int height,
                             std::vector<std::string>& missing) {
  const int label = 20, gap = 12;
  std::vector<Canvas> pictures;
  std::vector<int> widths;
  for (const Shot& s : shots) {
    Canvas c = ReadPng(s.path);
    if (c.width() <= 1) {
      missing.push_back(s.path);
      c = Canvas(height * 9 / 16, height);
      Painter(c).Flood(Hex(0xc03040));
    }
    // Width follows from the common height: 1080×1920 at height 640 becomes 360 wide. The result
    // is at least 1, so a very narrow shot still has a column.
    widths.push_back(std::max(1, c.width() * height / std::max(1, c.height())));
    pictures.push_back(std::move(c));
  }
  // Each column as wide as its widest shot, so a row of one scene at four shapes lines up.
  std::vector<int> columnWidth(columns, 0);
  for (size_t i = 0; i < shots.size(); ++i) columnWidth[i % columns] = std::max(columnWidth[i % columns], widths[i]);
  int total = gap;
  for (int w : columnWidth) total += w + gap;
  const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
  Canvas sheet(total, gap + std::max(1, rows) * (height + label + gap));
  Painter p(sheet);
  p.Flood(Hex(0x2a2f3d));
  int x = gap;
  for (size_t i = 0; i < shots.size(); ++i) {
    const int column = static_cast<int>(i % columns), row = static_cast<int>(i / columns);
    if (column == 0) x = gap;
    const int y = gap + row * (height + label + gap);
    sheet.Stamp(pictures[i], x, y, widths[i], height);
    // A caption longer than its shot is set smaller rather than run into the next one.
    const V2 at{static_cast<float>(x + 2), static_cast<float>(y + height + 15)};
    float size = 14;
    auto glyphs = font.Layout(shots[i].label, size, at);
    const float room = static_cast<float>(widths[i] - 4);
    // The text width is the end of the last glyph minus the start. A caption 200 pixels wide with
    // room for 150 drops from size 14 to 10.5, and 8 is the floor.
    if (!glyphs.empty() && glyphs.back().origin.x + glyphs.back().advance - at.x > room) {
      size = std::max(8.0f, size * room / (glyphs.back().origin.x + glyphs.back().advance - at.x));
      glyphs = font.Layout(shots[i].label, size, at);
    }
    for (const auto& g : glyphs) p.Fill(g.shape, Hex(0xf0f2f8));
    // Steps by the column's width, not the shot's, so the next column starts at the same x in each
    // row.
    x += columnWidth[column] + gap;
  }
  return sheet;
}

}  // namespace artgen
