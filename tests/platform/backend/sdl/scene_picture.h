// Draws a loaded scene with the game's own SDL painter into memory (a software renderer on a
// surface: no window, no graphics driver) and measures what a player would see.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_scene_painter.h"
#include "platform/backend/sdl/sdl_texture_cache.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"

namespace sky::test {

// Paints a frame of an engine's scene into a memory surface and copies it out as float colours.
// Each Picture owns its pixels, so two paints can be kept and handed to InkBetween, which lists
// the pixels that differ. A failed setup shows only through ready(), so ask it before Paint.
struct Rgb {
  float r = 0, g = 0, b = 0;  // 0 … 1, sRGB
};

// WCAG relative luminance and contrast ratio.
inline float Luminance(Rgb c) {
  // Undoes the sRGB curve before weighting: a channel of 0.5 becomes about 0.214, while 0 and 1
  // stay put.
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
// Takes luminances in either order: 1 and 0 give 1.05 / 0.05 = 21, equal ones give 1.
inline float Contrast(float a, float b) { return (std::fmax(a, b) + 0.05f) / (std::fmin(a, b) + 0.05f); }

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class ScenePicture {
 public:
  ScenePicture(const ContentLibrary& content, Log& log, int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Leaves painter_ null, which ready() reports as false.
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = std::make_unique<SdlTextureCache>(renderer_, content, log);
    font_ = std::make_unique<SdlFont>(renderer_);
    std::string error;
    if (!font_->Load(content.AssetPath("ttf", "ui_font"), error)) log.Problem(error);
    painter_ = std::make_unique<SdlScenePainter>(renderer_, *textures_, *font_);
  }
  ~ScenePicture() {
    // Users go before what they use: the painter holds the font and textures, those were built on
    // the renderer, and the renderer draws into the surface.
    painter_.reset();
    font_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  ScenePicture(const ScenePicture&) = delete;
  ScenePicture& operator=(const ScenePicture&) = delete;

  bool ready() const { return painter_ && font_->loaded(); }

  Picture Paint(Engine& engine) {
    painter_->Paint(engine, width_, height_);
    // SDL may queue draw calls; presenting flushes them into the surface before its pixels are
    // read.
    SDL_RenderPresent(renderer_);
    Picture p{width_, height_, std::vector<Rgb>(static_cast<size_t>(width_) * height_)};
    SDL_LockSurface(surface_);
    for (int y = 0; y < height_; ++y) {
      // The pitch counts bytes and may exceed width * 4, so rows are stepped on a byte pointer.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < width_; ++x) {
        const uint32_t v = row[x];
        p.pixels[static_cast<size_t>(y) * width_ + x] = {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                                                        (v & 255) / 255.0f};
      }
    }
    SDL_UnlockSurface(surface_);
    return p;
  }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlTextureCache> textures_;
  std::unique_ptr<SdlFont> font_;
  std::unique_ptr<SdlScenePainter> painter_;
};

// Where two pictures of the same scene differ inside a rectangle: the ink of whatever was drawn in one only.
struct Ink {
  // Starts inside out so the first differing pixel sets all four bounds; they mean nothing while
  // empty() is true.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // bounds, inclusive
  std::vector<size_t> pixels;
  bool empty() const { return pixels.empty(); }
};

// Both pictures must have the same size, since only the size of `with` limits the loops.
inline Ink InkBetween(const Picture& with, const Picture& without, const ScreenRect& within, float threshold = 0.08f) {
  Ink ink;
  // The end is exclusive: x = 10.5 and w = 20 give columns 10 to 30.
  const int xa = std::max(0, static_cast<int>(within.x)), xb = std::min(with.width, static_cast<int>(within.x + within.w + 1));
  const int ya = std::max(0, static_cast<int>(within.y)), yb = std::min(with.height, static_cast<int>(within.y + within.h + 1));
  for (int y = ya; y < yb; ++y) {
    for (int x = xa; x < xb; ++x) {
      const Rgb a = with.at(x, y), b = without.at(x, y);
      // The threshold applies to the three channels summed: at 0.08, a total of 20 steps of 255 is
      // ignored and 21 count.
      if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < threshold) continue;
      ink.pixels.push_back(static_cast<size_t>(y) * with.width + x);
      ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
      ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
    }
  }
  return ink;
}

}  // namespace sky::test
