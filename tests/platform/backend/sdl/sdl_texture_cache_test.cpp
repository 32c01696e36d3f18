// Opaque pictures kept in the software renderer's output format, and copied unblended, must draw
// what the same pictures drew as RGBA textures: plain, scaled, faded, tinted, mirrored and cut to
// the output, on outputs with and without an alpha channel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/scratch_content.h"
#include "platform/backend/sdl/png_bytes.h"
#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_scene_painter.h"
#include "platform/backend/sdl/sdl_texture_cache.h"
#include "platform/content/content_library.h"
#include "platform/services/log.h"

namespace sky {
namespace {

constexpr int kW = 160, kH = 120;  // the output

// One output with its own texture cache and painter.
struct Output {
  Output(const ContentLibrary& content, Log& log, Uint32 format, bool keepOpaque) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return;
    textures = std::make_unique<SdlTextureCache>(renderer, content, log);
    if (keepOpaque) textures->KeepOpaqueIn(format);
    font = std::make_unique<SdlFont>(renderer);
    painter = std::make_unique<SdlScenePainter>(renderer, *textures, *font);
  }
  ~Output() {
    painter.reset();
    font.reset();
    textures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // The colour channels of every pixel after drawing over a two-tone background.
  std::vector<uint32_t> Draw(const char* sprite, const ScreenRect& rect, Color color, bool flipX) {
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 200, 180, 40, 255);
    const SDL_Rect half{0, 0, kW / 2, kH};
    SDL_RenderFillRect(renderer, &half);
    painter->DrawPicture(sprite, rect, color, 1, flipX, false);
    SDL_RenderPresent(renderer);
    std::vector<uint32_t> out;
    SDL_LockSurface(surface);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        Uint8 r, g, b;
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        SDL_GetRGB(row[x], surface->format, &r, &g, &b);
        out.push_back(uint32_t{r} << 16 | uint32_t{g} << 8 | b);
      }
    SDL_UnlockSurface(surface);
    return out;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlTextureCache> textures;
  std::unique_ptr<SdlFont> font;
  std::unique_ptr<SdlScenePainter> painter;
};

class OpaquePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
    dir_.Write("assets/pictures/solid.png", TexelPng(90, 60));
    dir_.Write("assets/pictures/holes.png", TexelPng(90, 60, true));
    dir_.WriteStage("[]");
    content_ = ContentLibrary::Load(dir_.root());
    log_.SetSink({});
    log_.SetCapture(true);
  }
  void TearDown() override { SDL_Quit(); }

  test::ScratchContent dir_;
  std::unique_ptr<ContentLibrary> content_;
  Log log_;
};

TEST_F(OpaquePictures, DrawExactlyAsRgbaPicturesDo) {
  struct Case {
    const char* name;
    ScreenRect rect;
    Color color;
    bool flipX;
  };
  const Case cases[] = {{"as large as it is", {20, 10, 90, 60}, {1, 1, 1, 1}, false},
                        {"enlarged", {7.5f, 3.25f, 137.f, 101.5f}, {1, 1, 1, 1}, false},
                        {"shrunk", {30.f, 20.f, 51.f, 33.f}, {1, 1, 1, 1}, false},
                        {"over every side", {-25.3f, -17.8f, 210.f, 150.f}, {1, 1, 1, 1}, false},
                        {"faded", {7.5f, 3.25f, 137.f, 101.5f}, {1, 1, 1, 0.45f}, false},
                        {"faded, as large as it is", {20, 10, 90, 60}, {1, 1, 1, 0.3f}, false},
                        {"tinted", {7.5f, 3.25f, 137.f, 101.5f}, {0.9f, 0.5f, 0.3f, 1}, false},
                        {"mirrored", {7.5f, 3.25f, 137.f, 101.5f}, {1, 1, 1, 1}, true},
                        {"mirrored and faded", {20, 10, 90, 60}, {1, 1, 1, 0.6f}, true}};
  const struct {
    const char* name;
    Uint32 format;
    bool alpha;
  } outputs[] = {{"with alpha", SDL_PIXELFORMAT_ARGB8888, true}, {"without alpha", SDL_PIXELFORMAT_RGB888, false}};
  for (const auto& o : outputs) {
    Output rgba(*content_, log_, o.format, false), kept(*content_, log_, o.format, true);
    ASSERT_TRUE(rgba.painter && kept.painter);
    for (const char* sprite : {"solid", "holes"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(o.name) + ", " + sprite + ", " + c.name);
        const std::vector<uint32_t> a = kept.Draw(sprite, c.rect, c.color, c.flipX);
        const std::vector<uint32_t> b = rgba.Draw(sprite, c.rect, c.color, c.flipX);
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
          for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                             static_cast<int>((b[i] >> shift) & 255)));
        // SDL blends a faded copy onto an output without alpha with rounding of its own when the
        // picture has no alpha either: within 2 levels.
        const bool rounded = !o.alpha && std::string(sprite) == "solid" && c.color.a < 1;
        EXPECT_LE(worst, rounded ? 2 : 0);
      }
    }
    // Only the picture without a see-through pixel changes its format.
    EXPECT_TRUE(kept.textures->Opaque(kept.textures->Get("solid")));
    EXPECT_FALSE(kept.textures->Opaque(kept.textures->Get("holes")));
    EXPECT_FALSE(rgba.textures->Opaque(rgba.textures->Get("solid")));
  }
  // A format the renderer does not take as it is leaves every picture as it was.
  Output odd(*content_, log_, SDL_PIXELFORMAT_ARGB2101010, true);
  ASSERT_TRUE(odd.painter);
  EXPECT_FALSE(odd.textures->Opaque(odd.textures->Get("solid")));
}

}  // namespace
}  // namespace sky
