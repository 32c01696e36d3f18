#include "contact_sheet.h"

#include "painter.h"

namespace artgen {

Canvas ContactSheet::Make(const AssetWriter& assets, const FontOutlines& font, const std::string& prefix, int cell, int columns,
                          bool enlarge) {
  std::vector<const AssetWriter::Entry*> chosen;
  for (const auto& e : assets.pictures()) {
    if (e.stem.rfind(prefix, 0) == 0) chosen.push_back(&e);
  }
  int label = 16;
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

}  // namespace artgen
