#include "platform/backend/sdl/sdl_font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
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
  for (auto& [px, atlas] : atlases_) {
    if (atlas->texture) SDL_DestroyTexture(atlas->texture);
  }
  delete info_;
}

bool SdlFont::Load(const std::string& path, std::string& error) {
  std::vector<unsigned char> data;
  std::error_code ec;
  // Only a regular file of a font's size: a FIFO would hang the start, a device never end.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read the UI font " + path + ": it is not a regular file";
    return false;
  }
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec || bytes > kMaxFileBytes) {
    error = "cannot read the UI font " + path + ": " + (ec ? "its size cannot be read" : "it is too large to be a font");
    return false;
  }
  data.resize(static_cast<size_t>(bytes));
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    error = "cannot read the UI font " + path + ": it cannot be read";
    return false;
  }
  if (std::string wrong = FontFile::Check(data.data(), data.size()); !wrong.empty()) {
    error = "cannot read the UI font " + path + ": " + wrong;
    return false;
  }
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
  // Printable ASCII, Latin-1 and the usual typographic marks, where the font has them.
  codepoints_.clear();
  // A glyph number past the font's glyphs would send the reader outside the glyph tables.
  auto add = [&](int cp) {
    int glyph = stbtt_FindGlyphIndex(info_, cp);
    if (glyph > 0 && glyph < info_->numGlyphs) codepoints_.push_back(cp);
  };
  for (int cp = 32; cp < 127; ++cp) add(cp);
  for (int cp = 160; cp < 256; ++cp) add(cp);
  for (int cp : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x2605}) add(cp);
  for (auto& [px, atlas] : atlases_) {
    if (atlas->texture) SDL_DestroyTexture(atlas->texture);
  }
  atlases_.clear();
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

std::unique_ptr<SdlFont::Atlas> SdlFont::Build(int pixels) {
  auto atlas = std::make_unique<Atlas>();
  atlas->pixels = pixels;
  atlas->scale = stbtt_ScaleForPixelHeight(info_, static_cast<float>(pixels));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info_, &asc, &desc, &gap);
  atlas->ascent = asc * atlas->scale;
  atlas->lineHeight = (asc - desc + gap) * atlas->scale;
  std::vector<stbtt_packedchar> packed(codepoints_.size());
  stbtt_pack_range range{};
  range.font_size = static_cast<float>(pixels);
  range.array_of_unicode_codepoints = codepoints_.data();
  range.num_chars = static_cast<int>(codepoints_.size());
  range.chardata_for_range = packed.data();
  int side = 128;
  while (side * side < static_cast<int>(codepoints_.size()) * (pixels + 2) * (pixels + 2) * 7 / 10) side *= 2;
  std::vector<unsigned char> alpha;
  for (; side <= 4096; side *= 2) {
    alpha.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) continue;
    int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (ok) break;
  }
  if (side > 4096) return atlas;
  // The packer fills rows from the top: the texture keeps only the rows it used, often half.
  int height = 1;
  for (const stbtt_packedchar& p : packed) height = std::max(height, static_cast<int>(p.y1) + 1);
  height = std::min(height, side);
  std::vector<unsigned char> rgba(static_cast<size_t>(side) * height * 4);
  for (size_t i = 0; i < rgba.size() / 4; ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = alpha[i];
  }
  alpha = {};
  atlas->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, height);
  if (atlas->texture) {
    SDL_UpdateTexture(atlas->texture, nullptr, rgba.data(), side * 4);
    SDL_SetTextureBlendMode(atlas->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas->texture, SDL_ScaleModeNearest);
  }
  for (size_t i = 0; i < codepoints_.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.x0 = p.xoff, g.y0 = p.yoff, g.x1 = p.xoff2, g.y1 = p.yoff2;
    g.src = {p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    g.advance = p.xadvance;
    atlas->glyphs.emplace(static_cast<uint32_t>(codepoints_[i]), g);
  }
  return atlas;
}

SdlFont::Atlas* SdlFont::AtlasFor(int pixels) {
  pixels = std::clamp(pixels, 4, 256);
  auto it = atlases_.find(pixels);
  if (it == atlases_.end()) {
    if (static_cast<int>(atlases_.size()) >= kMaxAtlases) {
      auto oldest = std::min_element(atlases_.begin(), atlases_.end(),
                                     [](const auto& a, const auto& b) { return a.second->lastUse < b.second->lastUse; });
      if (oldest->second->texture) SDL_DestroyTexture(oldest->second->texture);
      atlases_.erase(oldest);
    }
    it = atlases_.emplace(pixels, Build(pixels)).first;
  }
  it->second->lastUse = ++useCounter_;
  return it->second.get();
}

const SdlFont::Glyph* SdlFont::Find(Atlas& atlas, uint32_t cp) const {
  auto it = atlas.glyphs.find(cp);
  if (it != atlas.glyphs.end()) return &it->second;
  it = atlas.glyphs.find('?');
  return it != atlas.glyphs.end() ? &it->second : nullptr;
}

float SdlFont::Advance(Atlas& atlas, uint32_t cp, uint32_t next) const {
  const Glyph* g = Find(atlas, cp);
  float a = g ? g->advance : 0;
  // Kerning only between glyphs of the atlas: other code points were never checked in the font.
  if (g && next && atlas.glyphs.count(cp) && atlas.glyphs.count(next)) a += stbtt_GetCodepointKernAdvance(info_, static_cast<int>(cp), static_cast<int>(next)) * atlas.scale;
  return a;
}

float SdlFont::Width(Atlas& atlas, const std::vector<uint32_t>& cps) const {
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) w += Advance(atlas, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0);
  return w;
}

std::vector<SdlFont::Line> SdlFont::Layout(Atlas& atlas, const std::vector<uint32_t>& cps, float maxWidth, bool wrap) const {
  std::vector<Line> lines;
  std::vector<uint32_t> paragraph;
  auto flushParagraph = [&]() {
    if (!wrap) {
      lines.push_back({paragraph, Width(atlas, paragraph)});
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
      float w = Width(atlas, candidate);
      if (w > maxWidth && !line.text.empty()) {
        lines.push_back(line);
        line = {word, Width(atlas, word)};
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
  Atlas* atlas = AtlasFor(static_cast<int>(std::lround(pixels)));
  return Width(*atlas, Decode(line));
}

void SdlFont::Draw(std::string_view text, const ScreenRect& rect, float pixels, Text::Align align, bool wrap, Color color) {
  if (!info_ || text.empty() || !(pixels > 0) || color.a <= 0) return;
  std::vector<uint32_t> cps = Decode(text);
  int size = static_cast<int>(std::lround(pixels));
  Atlas* atlas = nullptr;
  std::vector<Line> lines;
  // Shrink until the block fits its rectangle (both ways when wrapping, across otherwise).
  for (int attempt = 0; attempt < 12; ++attempt) {
    atlas = AtlasFor(size);
    lines = Layout(*atlas, cps, rect.w, wrap);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float height = atlas->lineHeight * static_cast<float>(lines.size());
    bool fits = widest <= rect.w + 0.5f && (!wrap || height <= rect.h + 0.5f);
    if (fits || size <= kMinPixels) break;
    size = std::max(static_cast<int>(kMinPixels), static_cast<int>(std::floor(size * 0.9f)));
  }
  if (!atlas->texture) return;
  SDL_SetTextureColorMod(atlas->texture, static_cast<Uint8>(std::clamp(color.r, 0.0f, 1.0f) * 255 + 0.5f),
                         static_cast<Uint8>(std::clamp(color.g, 0.0f, 1.0f) * 255 + 0.5f),
                         static_cast<Uint8>(std::clamp(color.b, 0.0f, 1.0f) * 255 + 0.5f));
  SDL_SetTextureAlphaMod(atlas->texture, static_cast<Uint8>(std::clamp(color.a, 0.0f, 1.0f) * 255 + 0.5f));
  float blockHeight = atlas->lineHeight * static_cast<float>(lines.size());
  // Centre on the glyphs' visual middle: ascent-based lines sit a little high otherwise.
  float top = rect.y + (rect.h - blockHeight) * 0.5f + (atlas->lineHeight - atlas->ascent) * 0.25f;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = rect.x;
    if (align == Text::Align::kCenter) x = rect.x + (rect.w - line.width) * 0.5f;
    else if (align == Text::Align::kRight) x = rect.x + rect.w - line.width;
    float baseline = std::round(top + atlas->lineHeight * static_cast<float>(li) + atlas->ascent);
    for (size_t i = 0; i < line.text.size(); ++i) {
      uint32_t cp = line.text[i];
      const Glyph* g = Find(*atlas, cp);
      if (g && g->src.w > 0 && g->src.h > 0) {
        float px = std::round(x);
        SDL_FRect dst{px + g->x0, baseline + g->y0, g->x1 - g->x0, g->y1 - g->y0};
        SDL_RenderCopyF(renderer_, atlas->texture, &g->src, &dst);
      }
      x += Advance(*atlas, cp, i + 1 < line.text.size() ? line.text[i + 1] : 0);
    }
  }
}

}  // namespace sky
