// SdlFont: the UI font drawn through the renderer. Glyphs are rasterised by stb_truetype when
// first drawn, at the pixel size asked, into shared glyph sheets (textures of white with the
// glyph's coverage as alpha, so any colour can tint them): only the glyphs and sizes in use
// cost memory or start-up time. Layout needs the font's metrics alone.
//
// Text is laid out inside a rectangle: broken at spaces when wrapping is on (and always at
// line breaks), aligned left, centre or right, and centred vertically. Text that would spill
// out of its rectangle is drawn smaller until it fits, down to a readable minimum.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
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
  // Sizes whose metrics are kept (the least recently used goes first).
  static constexpr int kMaxSizes = 12;
  // A sheet holds the glyphs of every size. When the sheets are full they all start again empty
  // (a glyph in use comes back when next drawn), at most once a frame: a few sheets hold what a
  // frame shows, and text at sizes seen once (an animated size) would fill more for nothing. A
  // frame that needs more grows them, up to the most, beyond which they start again anyway.
  // Sheets of 512 KB: half as tall, they saved 0.5 MB but started again every few seconds in a
  // level, and a bot run's frame-work p99 went from about 23 ms to 43-79 ms.
  static constexpr int kSheetWidth = 512, kSheetHeight = 256, kFewSheets = 2, kMaxSheets = 8;
  static constexpr float kMinPixels = 9;

  explicit SdlFont(SDL_Renderer* renderer);
  ~SdlFont();
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  static constexpr size_t kMaxFileBytes = size_t{32} << 20;

  // A font file read and checked, ready for Use: any thread can read it (a start reads it on
  // its content worker). Only Read fills one, so Use trusts what it holds.
  class File {
   public:
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }  // what is wrong, when it cannot be used

   private:
    friend class SdlFont;
    std::string path_, error_;
    std::vector<unsigned char> bytes_;
  };
  static File Read(const std::string& path);

  // False, with what is wrong in `error`, when the file cannot be read as a font; a font read
  // earlier stays in use then.
  bool Load(const std::string& path, std::string& error);
  bool Use(File file, std::string& error);
  bool loaded() const { return info_ != nullptr; }

  void Draw(std::string_view text, const ScreenRect& rect, float pixels, Text::Align align, bool wrap, Color color);
  // Puts the glyphs that drawing this text will need on the sheets now, before anything of the
  // frame is drawn: a glyph sent to a sheet the frame has already drawn from makes a GL driver
  // finish that drawing first.
  void Prepare(std::string_view text, const ScreenRect& rect, float pixels, bool wrap);
  // Width of one line at that size, pixels.
  float Measure(std::string_view line, float pixels);

  // The start of a frame's drawing: the sheets may start again once within it.
  void BeginFrame() { restartedThisFrame_ = false; }

  // Glyph sheets made so far (each one texture), and how often they started again.
  int sheetCount() const { return static_cast<int>(sheets_.size()); }
  int restarts() const { return restarts_; }

  // UTF-8 to code points; malformed bytes become U+FFFD.
  static std::vector<uint32_t> Decode(std::string_view text);

 private:
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline
    float advance = 0;
    int sheet = -1;  // -1 until rasterised
    SDL_Rect src{};
  };
  // One pixel size: its metrics, and where its glyphs were put.
  struct Face {
    float scale = 0, ascent = 0, lineHeight = 0;
    std::map<uint32_t, Glyph> glyphs;
    uint64_t lastUse = 0;
  };
  struct Sheet {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  struct Line {
    std::vector<uint32_t> text;
    float width = 0;
  };

  Face& FaceFor(int pixels);
  bool Covers(uint32_t cp) const;
  // The glyph of a code point, or of '?' when the font lacks it; null without either.
  Glyph* Find(Face& face, uint32_t cp);
  // Puts the glyph's pixels on a sheet; false when no sheet could take them.
  bool Rasterise(Glyph& glyph, uint32_t cp, float scale);
  void DropSheets();
  // The size the text fits its rectangle at, with its lines laid out at that size.
  Face& Fit(const std::vector<uint32_t>& cps, const ScreenRect& rect, float pixels, bool wrap, std::vector<Line>& lines);
  // False when a sheet could not be made for one of them.
  bool RasteriseLines(Face& face, const std::vector<Line>& lines);
  float Advance(Face& face, uint32_t cp, uint32_t next);
  float Width(Face& face, const std::vector<uint32_t>& cps);
  std::vector<Line> Layout(Face& face, const std::vector<uint32_t>& cps, float maxWidth, bool wrap);

  SDL_Renderer* renderer_;
  std::vector<unsigned char> data_;
  stbtt_fontinfo* info_ = nullptr;
  std::vector<int> codepoints_;  // ascending
  std::map<int, Face> faces_;
  std::vector<Sheet> sheets_;
  uint64_t useCounter_ = 0;
  int restarts_ = 0;
  bool restartedThisFrame_ = false;
};

}  // namespace sky
