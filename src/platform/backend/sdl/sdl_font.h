// SdlFont: the UI font drawn through the renderer. Glyphs are rasterised by stb_truetype into
// one atlas texture per pixel size, made on first use and kept for the few sizes in use
// (the least recently used atlas goes when there are too many).
//
// Text is laid out inside a rectangle: broken at spaces when wrapping is on (and always at
// line breaks), aligned left, centre or right, and centred vertically. Text that would spill
// out of its rectangle is drawn smaller until it fits, down to a readable minimum.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/screen.h"
#include "platform/ui/text.h"

struct stbtt_fontinfo;

namespace sky {

class SdlFont {
 public:
  static constexpr int kMaxAtlases = 12;
  static constexpr float kMinPixels = 9;

  explicit SdlFont(SDL_Renderer* renderer);
  ~SdlFont();
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  static constexpr size_t kMaxFileBytes = size_t{32} << 20;

  // False, with what is wrong in `error`, when the file cannot be read as a font; a font read
  // earlier stays in use then.
  bool Load(const std::string& path, std::string& error);
  bool loaded() const { return info_ != nullptr; }

  void Draw(std::string_view text, const ScreenRect& rect, float pixels, Text::Align align, bool wrap, Color color);
  // Width of one line at that size, pixels.
  float Measure(std::string_view line, float pixels);

  // UTF-8 to code points; malformed bytes become U+FFFD.
  static std::vector<uint32_t> Decode(std::string_view text);

 private:
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline
    SDL_Rect src{};
    float advance = 0;
  };
  struct Atlas {
    int pixels = 0;
    SDL_Texture* texture = nullptr;
    std::map<uint32_t, Glyph> glyphs;
    float scale = 0, ascent = 0, lineHeight = 0;
    uint64_t lastUse = 0;
  };
  struct Line {
    std::vector<uint32_t> text;
    float width = 0;
  };

  Atlas* AtlasFor(int pixels);
  std::unique_ptr<Atlas> Build(int pixels);
  const Glyph* Find(Atlas& atlas, uint32_t cp) const;
  float Advance(Atlas& atlas, uint32_t cp, uint32_t next) const;
  float Width(Atlas& atlas, const std::vector<uint32_t>& cps) const;
  std::vector<Line> Layout(Atlas& atlas, const std::vector<uint32_t>& cps, float maxWidth, bool wrap) const;

  SDL_Renderer* renderer_;
  std::vector<unsigned char> data_;
  stbtt_fontinfo* info_ = nullptr;
  std::vector<int> codepoints_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
  uint64_t useCounter_ = 0;
};

}  // namespace sky
