// The font's glyph sheets on a software renderer drawing into memory: text looks exactly as it
// did from a whole packed atlas per size, and stays so when the sheets fill and start again.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_font.h"
#include "support/engine_fixture.h"

namespace sky {
namespace {

const std::string& FontPath() {
  static const std::string path = test::RealContentDir() + "/assets/fonts/ui_font.ttf";
  return path;
}

constexpr ScreenRect kRect{10, 10, 620, 300};
constexpr Color kInk{1.0f, 0.8f, 0.3f, 1.0f};

class SdlFontSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 320, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
    font = std::make_unique<SdlFont>(renderer);
    std::string error;
    ASSERT_TRUE(font->Load(FontPath(), error)) << error;
  }
  void TearDown() override {
    font.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Clear() {
    SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
    SDL_RenderClear(renderer);
  }
  std::vector<unsigned char> Pixels() {
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const unsigned char*>(surface->pixels);
    return std::vector<unsigned char>(p, p + static_cast<size_t>(surface->pitch) * surface->h);
  }
  std::vector<unsigned char> Drawn(std::string_view text, float pixels) {
    Clear();
    font->Draw(text, kRect, pixels, Text::Align::kLeft, false, kInk);
    return Pixels();
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlFont> font;
};

// The whole-atlas way text was drawn before glyph sheets: every glyph of the text packed by
// stb_truetype at this size, placed on the pen as the font places it.
std::vector<unsigned char> PackedReference(SDL_Renderer* renderer, SDL_Surface* surface, const std::vector<unsigned char>& ttf,
                                           const std::vector<uint32_t>& cps, int pixels, const ScreenRect& rect,
                                           Color ink) {
  stbtt_fontinfo info;
  EXPECT_TRUE(stbtt_InitFont(&info, ttf.data(), 0));
  info.gpos = 0;
  std::vector<int> codepoints(cps.begin(), cps.end());
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_range range{};
  range.font_size = static_cast<float>(pixels);
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  const int side = 1024;
  std::vector<unsigned char> alpha(static_cast<size_t>(side) * side);
  stbtt_pack_context pc;
  EXPECT_TRUE(stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr));
  EXPECT_TRUE(stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1));
  stbtt_PackEnd(&pc);
  std::vector<unsigned char> rgba(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = alpha[i];
  }
  SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
  SDL_UpdateTexture(atlas, nullptr, rgba.data(), side * 4);
  SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(atlas, SDL_ScaleModeNearest);
  auto channel = [](float v) { return static_cast<Uint8>(v * 255 + 0.5f); };
  SDL_SetTextureColorMod(atlas, channel(ink.r), channel(ink.g), channel(ink.b));
  SDL_SetTextureAlphaMod(atlas, channel(ink.a));
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixels));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float ascent = asc * scale, lineHeight = (asc - desc + gap) * scale;
  const float top = rect.y + (rect.h - lineHeight) * 0.5f + (lineHeight - ascent) * 0.25f;
  const float baseline = std::round(top + ascent);
  SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
  SDL_RenderClear(renderer);
  float x = rect.x;
  for (size_t i = 0; i < cps.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    if (p.x1 > p.x0 && p.y1 > p.y0) {
      SDL_Rect src{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
      SDL_FRect dst{std::round(x) + p.xoff, baseline + p.yoff, p.xoff2 - p.xoff, p.yoff2 - p.yoff};
      SDL_RenderCopyF(renderer, atlas, &src, &dst);
    }
    x += p.xadvance;
    if (i + 1 < cps.size())
      x += stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1])) * scale;
  }
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(atlas);
  const auto* px = static_cast<const unsigned char*>(surface->pixels);
  return std::vector<unsigned char>(px, px + static_cast<size_t>(surface->pitch) * surface->h);
}

TEST_F(SdlFontSheets, TextLooksAsFromAWholePackedAtlas) {
  std::ifstream in(FontPath(), std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* text;
    int pixels;
  };
  // The smallest size text shrinks to, sizes the menus use, and one far above them; kerned
  // pairs (AV, To), accents and typographic marks beside plain ASCII.
  const Case cases[] = {
      {"Play again", 9},    {"Collect coins", 16}, {"AVATAR To Wave", 24}, {"0/1.000 games", 31},
      {"Café déjà vu – “ok”", 37}, {"Skyhop!", 64},  {"Wg", 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pixels) + " px");
    const std::vector<uint32_t> cps = SdlFont::Decode(c.text);
    const std::vector<unsigned char> reference = PackedReference(renderer, surface, ttf, cps, c.pixels, kRect, kInk);
    const std::vector<unsigned char> sheets = Drawn(c.text, static_cast<float>(c.pixels));
    ASSERT_EQ(sheets.size(), reference.size());
    size_t differing = 0;
    for (size_t i = 0; i < sheets.size(); ++i) differing += sheets[i] != reference[i];
    EXPECT_EQ(differing, 0u);
    // Something was drawn: a blank result would equal a blank reference.
    size_t inked = 0;
    for (size_t i = 0; i + 3 < sheets.size(); i += 4) inked += sheets[i] > 100;
    EXPECT_GT(inked, 10u);
  }
}

TEST_F(SdlFontSheets, SheetsStayBoundedAndTextIsTheSameAfterTheyStartAgain) {
  const std::vector<unsigned char> first = Drawn("Music: on 0/500 jumps", 24);
  const float width = font->Measure("Music: on 0/500 jumps", 24);
  // Every glyph at many large sizes: far more than the sheets hold, and glyphs larger than
  // a sheet, so the sheets fill and start again, some of them mid-text.
  std::string all;
  for (char c = 33; c < 127; ++c) all += c;
  all += "éüß€…";
  // The first text is drawn between them, so its size stays known across the restarts.
  int mostSheets = 0, before = 0;
  bool restarted = false;
  for (int pixels = 40; pixels <= 256; pixels += 9) {
    Clear();
    font->Draw(all, ScreenRect{0, 0, 1e6f, 400}, static_cast<float>(pixels), Text::Align::kLeft, false, kInk);
    mostSheets = std::max(mostSheets, font->sheetCount());
    restarted = restarted || font->sheetCount() < before;
    before = font->sheetCount();
    font->Draw("Music: on 0/500 jumps", kRect, 24, Text::Align::kLeft, false, kInk);
  }
  EXPECT_LE(mostSheets, SdlFont::kMaxSheets);
  EXPECT_TRUE(restarted) << "the sheets never filled: the test does not reach a restart";
  EXPECT_EQ(Drawn("Music: on 0/500 jumps", 24), first);
  EXPECT_EQ(font->Measure("Music: on 0/500 jumps", 24), width);
}

TEST_F(SdlFontSheets, ATextTheSheetsStartAgainAmidIsDrawnWhole) {
  std::string all;
  for (char c = 33; c < 127; ++c) all += c;
  // Wide enough that no size is shrunk: more glyphs than one sheet holds at 60 pixels.
  const ScreenRect wide{0, 0, 1e6f, 300};
  auto drawn = [&](SdlFont& f, float pixels) {
    Clear();
    f.Draw(all, wide, pixels, Text::Align::kLeft, false, kInk);
    return Pixels();
  };
  SdlFont roomy(renderer);
  std::string error;
  ASSERT_TRUE(roomy.Load(FontPath(), error)) << error;
  const std::vector<unsigned char> reference = drawn(roomy, 60);
  // Frames of one size each until the few sheets are in use, the last one part full.
  for (int pixels = 20; font->sheetCount() < SdlFont::kFewSheets; pixels += 3) {
    font->BeginFrame();
    drawn(*font, static_cast<float>(pixels));
  }
  const int restarts = font->restarts();
  font->BeginFrame();
  // Its first glyphs go on the part-full sheet, which then starts again with the rest.
  EXPECT_EQ(drawn(*font, 60), reference);
  EXPECT_EQ(font->restarts(), restarts + 1);
}

TEST_F(SdlFontSheets, TextAtEverChangingSizesKeepsToAFewSheets) {
  const std::vector<unsigned char> first = Drawn("Score 1234567890", 30);
  // A size animated frame by frame: every frame a face not seen before, on sheets that would
  // otherwise fill up to the most.
  int mostSheets = 0;
  for (int frame = 0; frame < 200; ++frame) {
    font->BeginFrame();
    Drawn("Score 1234567890", static_cast<float>(20 + frame % 150));
    mostSheets = std::max(mostSheets, font->sheetCount());
  }
  EXPECT_LE(mostSheets, SdlFont::kFewSheets);
  EXPECT_GT(font->restarts(), 0);
  font->BeginFrame();
  EXPECT_EQ(Drawn("Score 1234567890", 30), first);
}

TEST_F(SdlFontSheets, MeasuringMakesNoSheetsAndDrawingOnlyWhatItShows) {
  EXPECT_GT(font->Measure("Level map", 40), 0);
  EXPECT_EQ(font->sheetCount(), 0);
  // Spaces and an empty text have nothing to put on a sheet.
  Clear();
  font->Draw("   ", kRect, 40, Text::Align::kCenter, false, kInk);
  font->Draw("", kRect, 40, Text::Align::kCenter, false, kInk);
  EXPECT_EQ(font->sheetCount(), 0);
  font->Draw("Level map", kRect, 40, Text::Align::kCenter, false, kInk);
  EXPECT_EQ(font->sheetCount(), 1);
}

}  // namespace
}  // namespace sky
