#include "platform/backend/sdl/sdl_font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/services/log.h"
#include "platform/ui/font_file.h"

namespace sky {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

SdlFont::SdlFont(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlFont::~SdlFont() {
  DropSheets();
  delete info_;
}

SdlFont::File SdlFont::Read(const std::string& path) {
  File file;
  file.path_ = path;
  auto fail = [&](const std::string& why) {
    file.bytes_.clear();
    file.error_ = "cannot read the UI font " + path + ": " + why;
    return std::move(file);
  };
  std::error_code ec;
  // Only a regular file of a font's size: a FIFO would hang the start, a device never end.
  if (!std::filesystem::is_regular_file(path, ec)) return fail("it is not a regular file");
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec || bytes > kMaxFileBytes) return fail(ec ? "its size cannot be read" : "it is too large to be a font");
  file.bytes_.resize(static_cast<size_t>(bytes));
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(file.bytes_.data()), static_cast<std::streamsize>(file.bytes_.size())))
    return fail("it cannot be read");
  if (std::string wrong = FontFile::Check(file.bytes_.data(), file.bytes_.size()); !wrong.empty()) return fail(wrong);
  return file;
}

bool SdlFont::Load(const std::string& path, std::string& error) { return Use(Read(path), error); }

bool SdlFont::Use(File file, std::string& error) {
  if (!file.error_.empty() || file.bytes_.empty()) {
    error = file.error_.empty() ? "no UI font was read" : file.error_;
    return false;
  }
  std::vector<unsigned char> data = std::move(file.bytes_);
  const std::string& path = file.path_;
  auto* info = new stbtt_fontinfo;
  if (!stbtt_InitFont(info, data.data(), 0)) {
    delete info;
    error = "cannot read the UI font " + path + ": it is not a TrueType font";
    return false;
  }
  // GPOS is not checked before reading (FontFile), so kerning comes from the kern table alone.
  info->gpos = 0;
  data_ = std::move(data);
  info->data = data_.data();
  delete info_;
  info_ = info;
  // Printable ASCII, Latin-1 and the usual typographic marks, where the font can draw them;
  // the rest are drawn as '?'.
  codepoints_.clear();
  auto add = [&](int cp) {
    if (FontFile::Drawable(*info_, stbtt_FindGlyphIndex(info_, cp))) codepoints_.push_back(cp);
  };
  for (int cp = 32; cp < 127; ++cp) add(cp);
  for (int cp = 160; cp < 256; ++cp) add(cp);
  for (int cp : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x2605}) add(cp);
  DropSheets();
  faces_.clear();
  return true;
}

std::vector<uint32_t> SdlFont::Decode(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void SdlFont::DropSheets() {
  for (Sheet& sheet : sheets_) {
    if (sheet.texture) SDL_DestroyTexture(sheet.texture);
  }
  sheets_.clear();
  for (auto& [px, face] : faces_) {
    for (auto& [cp, glyph] : face.glyphs) glyph.sheet = -1;
  }
}

SdlFont::Face& SdlFont::FaceFor(int pixels) {
  pixels = std::clamp(pixels, 4, 256);
  auto it = faces_.find(pixels);
  if (it == faces_.end()) {
    if (static_cast<int>(faces_.size()) >= kMaxSizes) {
      // Its glyphs stay on the sheets as unused space until the sheets start again.
      faces_.erase(std::min_element(faces_.begin(), faces_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
      }));
    }
    Face face;
    face.scale = stbtt_ScaleForPixelHeight(info_, static_cast<float>(pixels));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info_, &asc, &desc, &gap);
    face.ascent = asc * face.scale;
    face.lineHeight = (asc - desc + gap) * face.scale;
    it = faces_.emplace(pixels, std::move(face)).first;
  }
  it->second.lastUse = ++useCounter_;
  return it->second;
}

bool SdlFont::Covers(uint32_t cp) const {
  return cp <= 0x10FFFF && std::binary_search(codepoints_.begin(), codepoints_.end(), static_cast<int>(cp));
}

SdlFont::Glyph* SdlFont::Find(Face& face, uint32_t cp) {
  if (!Covers(cp)) {
    if (cp == '?' || !Covers('?')) return nullptr;
    cp = '?';
  }
  auto it = face.glyphs.find(cp);
  if (it != face.glyphs.end()) return &it->second;
  // The quad and advance the font packer of stb_truetype gives (no oversampling).
  const int index = stbtt_FindGlyphIndex(info_, static_cast<int>(cp));
  int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(info_, index, &advance, &lsb);
  stbtt_GetGlyphBitmapBox(info_, index, face.scale, face.scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.x0 = static_cast<float>(x0), g.y0 = static_cast<float>(y0);
  g.x1 = static_cast<float>(x1), g.y1 = static_cast<float>(y1);
  g.advance = face.scale * static_cast<float>(advance);
  g.src = {0, 0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return &face.glyphs.emplace(cp, g).first->second;
}

bool SdlFont::Rasterise(Glyph& glyph, uint32_t cp, float scale) {
  const int w = glyph.src.w, h = glyph.src.h;
  // A pixel of space between glyphs, as the packer leaves.
  auto fits = [&](const Sheet& s) {
    const bool newShelf = s.shelfX + w + 1 > s.width;
    const int y = newShelf ? s.shelfY + s.shelfHeight : s.shelfY;
    return w + 1 <= s.width && y + h + 1 <= s.height;
  };
  if (sheets_.empty() || !fits(sheets_.back())) {
    const int made = static_cast<int>(sheets_.size());
    if (made >= kMaxSheets || (made >= kFewSheets && !restartedThisFrame_)) {
      DropSheets();
      restartedThisFrame_ = true;
      ++restarts_;
    }
    Sheet sheet;
    sheet.width = std::max(kSheetWidth, w + 1);
    sheet.height = std::max(kSheetHeight, h + 1);
    sheet.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sheet.width, sheet.height);
    if (!sheet.texture) return false;
    // Cleared once, in bands: a texture's first contents are undefined on some drivers.
    constexpr int kBand = 32;
    const std::vector<uint32_t> clear(static_cast<size_t>(sheet.width) * kBand, 0);
    for (int y = 0; y < sheet.height; y += kBand) {
      const SDL_Rect band{0, y, sheet.width, std::min(kBand, sheet.height - y)};
      SDL_UpdateTexture(sheet.texture, &band, clear.data(), sheet.width * 4);
    }
    SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_BLEND);
    // Glyphs are drawn texel for texel at whole pixels, where linear sampling is nearest's very
    // pixels; sampled as the pictures are, the driver builds one shader fewer for the first frame.
    SDL_SetTextureScaleMode(sheet.texture, SDL_ScaleModeLinear);
    sheets_.push_back(sheet);
  }
  Sheet& sheet = sheets_.back();
  if (sheet.shelfX + w + 1 > sheet.width) {
    sheet.shelfY += sheet.shelfHeight;
    sheet.shelfX = 0;
    sheet.shelfHeight = 0;
  }
  glyph.src.x = sheet.shelfX + 1;
  glyph.src.y = sheet.shelfY + 1;
  sheet.shelfX += w + 1;
  sheet.shelfHeight = std::max(sheet.shelfHeight, h + 1);
  glyph.sheet = static_cast<int>(sheets_.size()) - 1;
  std::vector<unsigned char> alpha(static_cast<size_t>(w) * h, 0);
  stbtt_MakeGlyphBitmap(info_, alpha.data(), w, h, w, scale, scale, stbtt_FindGlyphIndex(info_, static_cast<int>(cp)));
  std::vector<uint32_t> rgba(alpha.size());
  // RGBA32 is R, G, B, A in memory: white with the coverage as alpha.
  for (size_t i = 0; i < alpha.size(); ++i) {
    const unsigned char px[4] = {255, 255, 255, alpha[i]};
    std::memcpy(&rgba[i], px, 4);
  }
  SDL_UpdateTexture(sheet.texture, &glyph.src, rgba.data(), w * 4);
  return true;
}

float SdlFont::Advance(Face& face, uint32_t cp, uint32_t next) {
  const Glyph* g = Find(face, cp);
  float a = g ? g->advance : 0;
  // Kerning only between glyphs the font was checked for: others never were.
  if (g && next && Covers(cp) && Covers(next))
    a += stbtt_GetCodepointKernAdvance(info_, static_cast<int>(cp), static_cast<int>(next)) * face.scale;
  return a;
}

float SdlFont::Width(Face& face, const std::vector<uint32_t>& cps) {
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) w += Advance(face, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
  return w;
}

std::vector<SdlFont::Line> SdlFont::Layout(Face& face, const std::vector<uint32_t>& cps, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  std::vector<uint32_t> paragraph;
  auto flushParagraph = [&]() {
    if (!wrap) {
      lines.push_back({paragraph, Width(face, paragraph)});
      return;
    }
    // Greedy breaking at spaces; a word longer than the line stands on its own.
    Line line;
    size_t i = 0;
    while (i <= paragraph.size()) {
      size_t j = i;
      while (j < paragraph.size() && !IsSpace(paragraph[j])) ++j;
      std::vector<uint32_t> word(paragraph.begin() + static_cast<long>(i), paragraph.begin() + static_cast<long>(j));
      std::vector<uint32_t> candidate = line.text;
      if (!candidate.empty()) candidate.push_back(' ');
      candidate.insert(candidate.end(), word.begin(), word.end());
      float w = Width(face, candidate);
      if (w > maxWidth && !line.text.empty()) {
        lines.push_back(line);
        line = {word, Width(face, word)};
      } else {
        line = {candidate, w};
      }
      i = j + 1;
    }
    lines.push_back(line);
  };
  for (uint32_t c : cps) {
    if (c == '\r') continue;
    if (c == '\n') {
      flushParagraph();
      paragraph.clear();
    } else {
      paragraph.push_back(c);
    }
  }
  flushParagraph();
  return lines;
}

float SdlFont::Measure(std::string_view line, float pixels) {
  if (!info_) return 0;
  return Width(FaceFor(static_cast<int>(std::lround(pixels))), Decode(line));
}

SdlFont::Face& SdlFont::Fit(const std::vector<uint32_t>& cps, const ScreenRect& rect, float pixels, bool wrap,
                           std::vector<Line>& lines) {
  int size = static_cast<int>(std::lround(pixels));
  Face* face = nullptr;
  // Shrink until the block fits its rectangle (both ways when wrapping, across otherwise).
  for (int attempt = 0; attempt < 12; ++attempt) {
    face = &FaceFor(size);
    lines = Layout(*face, cps, rect.w, wrap);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float height = face->lineHeight * static_cast<float>(lines.size());
    bool fits = widest <= rect.w + 0.5f && (!wrap || height <= rect.h + 0.5f);
    if (fits || size <= kMinPixels) break;
    size = std::max(static_cast<int>(kMinPixels), static_cast<int>(std::floor(size * 0.9f)));
  }
  return *face;
}

bool SdlFont::RasteriseLines(Face& face, const std::vector<Line>& lines) {
  // Sheets that start again amid the text take the glyphs it placed before with them: those go
  // on again, once (a text larger than all the sheets keeps what fits).
  for (int pass = 0; pass < 2; ++pass) {
    const int restarts = restarts_;
    for (const Line& line : lines) {
      for (uint32_t cp : line.text) {
        Glyph* g = Find(face, cp);
        if (g && g->src.w > 0 && g->src.h > 0 && g->sheet < 0 && !Rasterise(*g, Covers(cp) ? cp : '?', face.scale))
          return false;
      }
    }
    if (restarts_ == restarts) break;
  }
  return true;
}

void SdlFont::Prepare(std::string_view text, const ScreenRect& rect, float pixels, bool wrap) {
  if (!info_ || text.empty() || !(pixels > 0)) return;
  const std::vector<uint32_t> cps = Decode(text);
  // Most frames have every glyph in place already: that is known without laying out.
  Face& asked = FaceFor(static_cast<int>(std::lround(pixels)));
  const bool ready = std::all_of(cps.begin(), cps.end(), [&](uint32_t cp) {
    const Glyph* g = Find(asked, cp);
    return !g || g->src.w <= 0 || g->src.h <= 0 || g->sheet >= 0;
  });
  if (ready) return;
  std::vector<Line> lines;
  Face& face = Fit(cps, rect, pixels, wrap, lines);
  RasteriseLines(face, lines);
}

void SdlFont::Draw(std::string_view text, const ScreenRect& rect, float pixels, Text::Align align, bool wrap, Color color) {
  if (!info_ || text.empty() || !(pixels > 0) || color.a <= 0) return;
  const std::vector<uint32_t> cps = Decode(text);
  std::vector<Line> lines;
  Face* face = &Fit(cps, rect, pixels, wrap, lines);
  // All before the first copy, so a glyph sent now holds up the drawing once at most.
  if (!RasteriseLines(*face, lines)) return;
  const auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  const Uint8 r = channel(color.r), g8 = channel(color.g), b = channel(color.b), a = channel(color.a);
  float blockHeight = face->lineHeight * static_cast<float>(lines.size());
  // Centre on the glyphs' visual middle: ascent-based lines sit a little high otherwise.
  float top = rect.y + (rect.h - blockHeight) * 0.5f + (face->lineHeight - face->ascent) * 0.25f;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = rect.x;
    if (align == Text::Align::kCenter) x = rect.x + (rect.w - line.width) * 0.5f;
    else if (align == Text::Align::kRight) x = rect.x + rect.w - line.width;
    float baseline = std::round(top + face->lineHeight * static_cast<float>(li) + face->ascent);
    for (size_t i = 0; i < line.text.size(); ++i) {
      uint32_t cp = line.text[i];
      const Glyph* glyph = Find(*face, cp);
      if (glyph && glyph->src.w > 0 && glyph->src.h > 0 && glyph->sheet >= 0) {
        SDL_Texture* sheet = sheets_[static_cast<size_t>(glyph->sheet)].texture;
        SDL_SetTextureColorMod(sheet, r, g8, b);
        SDL_SetTextureAlphaMod(sheet, a);
        float px = std::round(x);
        SDL_FRect dst{px + glyph->x0, baseline + glyph->y0, glyph->x1 - glyph->x0, glyph->y1 - glyph->y0};
        SDL_RenderCopyF(renderer_, sheet, &glyph->src, &dst);
      }
      x += Advance(*face, cp, i + 1 < line.text.size() ? line.text[i + 1] : 0);
    }
  }
}

}  // namespace sky
