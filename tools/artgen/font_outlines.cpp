/*
 * Turns text into fillable shapes. Load reads a font file into memory and parses it, and Layout
 * walks a string, flattening glyph curves into point lists along a baseline. The parsed info
 * points into the loaded bytes, so those bytes must stay in place for as long as the info is used.
 */
#include "font_outlines.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace artgen {

FontOutlines::FontOutlines() = default;
// The delete belongs here because the header only forward-declares stbtt_fontinfo, and its full
// type is known in this file.
FontOutlines::~FontOutlines() { delete info_; }

bool FontOutlines::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Returns before touching any member, so a font loaded earlier stays usable when the new file
  // cannot be opened.
  if (!in) return false;
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  delete info_;
  info_ = new stbtt_fontinfo;
  if (data_.empty() || !stbtt_InitFont(info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    delete info_;
    info_ = nullptr;
    return false;
  }
  return true;
}

std::vector<FontOutlines::Glyph> FontOutlines::Layout(const std::string& text, float pixelHeight, V2 origin,
                                                      float tracking) const {
  std::vector<Glyph> out;
  if (!info_) return out;
  float scale = stbtt_ScaleForPixelHeight(info_, pixelHeight);
  V2 pen = origin;
  int prev = 0;
  for (unsigned char ch : text) {
    if (prev) pen.x += stbtt_GetCodepointKernAdvance(info_, prev, ch) * scale;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info_, ch, &advance, &lsb);
    stbtt_vertex* verts = nullptr;
    int n = stbtt_GetCodepointShape(info_, ch, &verts);
    std::vector<std::vector<V2>> contours;
    V2 last{};
    // Font units have y pointing up and the canvas has y pointing down, hence the minus.
    auto map = [&](float x, float y) { return V2{pen.x + x * scale, pen.y - y * scale}; };
    for (int i = 0; i < n; ++i) {
      const stbtt_vertex& v = verts[i];
      V2 to = map(v.x, v.y);
      if (v.type == STBTT_vmove) {
        contours.emplace_back();
        contours.back().push_back(to);
      } else if (v.type == STBTT_vline) {
        contours.back().push_back(to);
      } else if (v.type == STBTT_vcurve) {
        V2 c = map(v.cx, v.cy);
        // Starts at 1 because the curve's start point is already in the contour.
        for (int k = 1; k <= 8; ++k) {
          float t = k / 8.0f;
          contours.back().push_back(Lerp(Lerp(last, c, t), Lerp(c, to, t), t));
        }
      } else if (v.type == STBTT_vcubic) {
        V2 c1 = map(v.cx, v.cy), c2 = map(v.cx1, v.cy1);
        for (int k = 1; k <= 10; ++k) {
          float t = k / 10.0f;
          V2 a = Lerp(last, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, to, t);
          contours.back().push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
        }
      }
      last = to;
    }
    stbtt_FreeShape(info_, verts);
    for (auto& c : contours) {
      // Drops an end point that repeats the start, which would leave an edge of almost no length.
      if (c.size() > 1 && Length(c.front() - c.back()) < 0.01f) c.pop_back();
    }
    // A space has no contours, so it adds no glyph, yet the pen still moves on.
    if (!contours.empty()) out.push_back({Shape::Contours(contours), pen, advance * scale});
    pen.x += advance * scale + tracking;
    prev = ch;
  }
  return out;
}

}  // namespace artgen
