// Pictures that overhang the output are cut to it before SDL sees them: what shows must be what
// the whole copy showed, mirrored sides included, and nothing of an off-screen picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

constexpr int kW = 200, kH = 150;          // the output
constexpr int kTexW = 180, kTexH = 120;    // the picture
constexpr Color kWhite{1, 1, 1, 1};

using Pixels = std::vector<uint32_t>;

class ScenePainterClip : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
    dir_.Write("assets/pictures/grid.png", TexelPng(kTexW, kTexH));
    dir_.WriteStage("[]");
    content_ = ContentLibrary::Load(dir_.root());
    log_.SetSink({});
    log_.SetCapture(true);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) GTEST_SKIP() << "no software renderer";
    textures_ = std::make_unique<SdlTextureCache>(renderer_, *content_, log_);
    font_ = std::make_unique<SdlFont>(renderer_);
    painter_ = std::make_unique<SdlScenePainter>(renderer_, *textures_, *font_);
    SDL_Texture* grid = textures_->Get("grid");
    ASSERT_NE(grid, nullptr);
    // Nearest sampling: every pixel is one texel, so the two draws can be matched pixel for pixel.
    SDL_SetTextureScaleMode(grid, SDL_ScaleModeNearest);
  }
  void TearDown() override {
    painter_.reset();
    font_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    SDL_Quit();
  }
  Pixels Draw(const std::function<void()>& draw) {
    SDL_SetRenderDrawColor(renderer_, 10, 20, 30, 255);
    SDL_RenderClear(renderer_);
    draw();
    SDL_RenderPresent(renderer_);
    Pixels out(static_cast<size_t>(kW) * kH);
    SDL_LockSurface(surface_);
    for (int y = 0; y < kH; ++y)
      std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch), kW,
                  &out[static_cast<size_t>(y) * kW]);
    SDL_UnlockSurface(surface_);
    return out;
  }
  Pixels Painted(const ScreenRect& r, bool flipX, bool flipY) {
    return Draw([&] { painter_->DrawPicture("grid", r, kWhite, 1, flipX, flipY); });
  }
  // The whole picture handed to SDL as it was before any cutting.
  Pixels Whole(const ScreenRect& r, bool flipX, bool flipY) {
    return Draw([&] {
      SDL_Texture* tex = textures_->Get("grid");
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      const SDL_FRect dst{r.x, r.y, r.w, r.h};
      const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    });
  }

  test::ScratchContent dir_;
  std::unique_ptr<ContentLibrary> content_;
  Log log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlTextureCache> textures_;
  std::unique_ptr<SdlFont> font_;
  std::unique_ptr<SdlScenePainter> painter_;
};

struct Flip {
  const char* name;
  bool x, y;
};
constexpr Flip kFlips[] = {{"plain", false, false}, {"mirrored", true, false}, {"upside down", false, true}, {"both", true, true}};

TEST_F(ScenePainterClip, AnOverhangingPictureShowsWhatTheWholeCopyShowed) {
  struct Case {
    const char* name;
    ScreenRect rect;
  };
  // 1.525 pixels a texel like a level's backdrop, and 0.7 like the spike strip.
  const Case cases[] = {{"over every side", {-37.4f, -21.7f, 274.5f, 183.0f}},
                        {"over the left and top", {-19.6f, -33.2f, 180.f, 120.f}},
                        {"over the right and bottom", {71.3f, 60.6f, 274.5f, 183.0f}},
                        {"shrunk, over the right and bottom", {130.3f, 100.6f, 126.0f, 84.0f}},
                        {"a sliver at the left", {-273.9f, 10.f, 274.5f, 120.f}}};
  for (const Case& c : cases) {
    for (const Flip& f : kFlips) {
      SCOPED_TRACE(std::string(c.name) + ", " + f.name);
      const Pixels cut = Painted(c.rect, f.x, f.y), whole = Whole(c.rect, f.x, f.y);
      // The software renderer draws whole pixels from whole texels, so the cut edges may move by
      // up to half a texel (0.76 pixels here), and nearest sampling picks its texels up to a
      // pixel apart (a shrunk copy skips some): each pixel must lie, channel by channel, within
      // what the whole copy drew within two pixels of it.
      int outside = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint32_t v = cut[static_cast<size_t>(y) * kW + x];
          bool within = true;
          for (int shift = 0; shift < 24; shift += 8) {
            uint32_t lo = 255, hi = 0;
            for (int yy = std::max(0, y - 2); yy <= std::min(kH - 1, y + 2); ++yy)
              for (int xx = std::max(0, x - 2); xx <= std::min(kW - 1, x + 2); ++xx) {
                const uint32_t w = (whole[static_cast<size_t>(yy) * kW + xx] >> shift) & 255;
                lo = std::min(lo, w), hi = std::max(hi, w);
              }
            const uint32_t c = (v >> shift) & 255;
            within = within && c >= lo && c <= hi;
          }
          if (!within && ++outside == 1) ADD_FAILURE() << "pixel " << x << ", " << y << " is nowhere near the whole copy";
        }
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST_F(ScenePainterClip, APictureInsideOrOutsideTheOutputIsDrawnExactlyAsBefore) {
  const Pixels clear = Draw([] {});
  struct Case {
    const char* name;
    ScreenRect rect;
    bool shows;
  };
  const Case cases[] = {{"inside, enlarged", {12.3f, 7.8f, 150.5f, 100.2f}, true},
                        {"inside, shrunk", {40.f, 30.f, 90.f, 60.f}, true},
                        {"filling it exactly", {0, 0, kW, kH}, true},
                        {"left of it", {-120.5f, 10, 120.f, 80}, false},
                        {"right of it, touching", {kW, 10, 50, 80}, false},
                        {"above it", {10, -300, 120, 299.5f}, false},
                        {"below it", {10, kH + 0.5f, 120, 80}, false}};
  for (const Case& c : cases) {
    for (const Flip& f : kFlips) {
      SCOPED_TRACE(std::string(c.name) + ", " + f.name);
      const Pixels cut = Painted(c.rect, f.x, f.y);
      EXPECT_TRUE(cut == Whole(c.rect, f.x, f.y));
      EXPECT_EQ(cut != clear, c.shows);
    }
  }
}

// The cut itself: for a renderer with fractional destinations every texel that shows stays where
// it was; for whole pixels the copy lands on exactly the visible pixels.
TEST(ScenePainterClipCopy, TexelsStayWhereTheyWere) {
  struct Case {
    const char* name;
    SDL_FRect dst;
  };
  const Case cases[] = {{"backdrop", {-49.3f, -88.6f, 548.4f, 975.1f}},
                        {"right edge", {314.89f, 588.76f, 193.0f, 64.f}},
                        {"shrunk, every side", {-20.25f, -7.5f, 1000.f, 900.f}},
                        {"a sliver", {449.6f, 799.9f, 60.f, 60.f}}};
  const int vw = 450, vh = 800, sw = 360, sh = 640;
  for (const Case& c : cases) {
    for (const Flip& f : kFlips) {
      SCOPED_TRACE(std::string(c.name) + ", " + f.name);
      SDL_Rect src{0, 0, sw, sh};
      SDL_FRect dst = c.dst;
      ASSERT_TRUE(SdlScenePainter::ClipCopy(src, dst, f.x, f.y, vw, vh, false));
      // Where texel edge t of the whole picture was drawn, along one axis.
      auto placeX = [&](double t) { return c.dst.x + (f.x ? sw - t : t) * c.dst.w / sw; };
      auto placeY = [&](double t) { return c.dst.y + (f.y ? sh - t : t) * c.dst.h / sh; };
      const double x0 = std::min(placeX(src.x), placeX(src.x + src.w)), x1 = std::max(placeX(src.x), placeX(src.x + src.w));
      const double y0 = std::min(placeY(src.y), placeY(src.y + src.h)), y1 = std::max(placeY(src.y), placeY(src.y + src.h));
      EXPECT_NEAR(dst.x, x0, 1e-3);
      EXPECT_NEAR(dst.x + dst.w, x1, 1e-3);
      EXPECT_NEAR(dst.y, y0, 1e-3);
      EXPECT_NEAR(dst.y + dst.h, y1, 1e-3);
      // It covers what shows and overhangs by less than a texel.
      const double tx = c.dst.w / sw, ty = c.dst.h / sh;
      EXPECT_LE(dst.x, std::max(c.dst.x, 0.f) + 1e-3);
      EXPECT_GT(dst.x, std::max(c.dst.x, 0.f) - tx);
      EXPECT_GE(dst.x + dst.w, std::min(c.dst.x + c.dst.w, float(vw)) - 1e-3);
      EXPECT_LT(dst.x + dst.w, std::min(c.dst.x + c.dst.w, float(vw)) + tx);
      EXPECT_LE(dst.y, std::max(c.dst.y, 0.f) + 1e-3);
      EXPECT_GT(dst.y, std::max(c.dst.y, 0.f) - ty);
      EXPECT_GE(dst.y + dst.h, std::min(c.dst.y + c.dst.h, float(vh)) - 1e-3);
      EXPECT_LT(dst.y + dst.h, std::min(c.dst.y + c.dst.h, float(vh)) + ty);

      SDL_Rect wsrc{0, 0, sw, sh};
      SDL_FRect wdst = c.dst;
      ASSERT_TRUE(SdlScenePainter::ClipCopy(wsrc, wdst, f.x, f.y, vw, vh, true));
      // In whole pixels it covers exactly what the whole copy covered inside the output.
      const float ix = std::trunc(c.dst.x), iy = std::trunc(c.dst.y);
      EXPECT_EQ(std::trunc(wdst.x), std::max(ix, 0.f));
      EXPECT_EQ(std::trunc(wdst.y), std::max(iy, 0.f));
      EXPECT_EQ(std::trunc(wdst.x) + std::trunc(wdst.w), std::min(ix + std::trunc(c.dst.w), float(vw)));
      EXPECT_EQ(std::trunc(wdst.y) + std::trunc(wdst.h), std::min(iy + std::trunc(c.dst.h), float(vh)));
    }
  }
  SDL_Rect src{0, 0, sw, sh};
  SDL_FRect gone{-60.f, 10.f, 60.f, 60.f}, empty{10.f, 10.f, 0.f, 60.f};
  EXPECT_FALSE(SdlScenePainter::ClipCopy(src, gone, false, false, vw, vh, false));
  EXPECT_FALSE(SdlScenePainter::ClipCopy(src, empty, false, false, vw, vh, true));
}

}  // namespace
}  // namespace sky
