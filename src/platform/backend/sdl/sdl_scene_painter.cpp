#include "platform/backend/sdl/sdl_scene_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_texture_cache.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_input.h"

namespace sky {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The horizontal extent of a rounded rectangle [x0, x1] × [y0, y1] with corner radius r on row y.
bool RowOfRounded(float x0, float y0, float x1, float y1, float r, float y, float& left, float& right) {
  if (y < y0 || y > y1) return false;
  float inset = 0;
  const float dy = y < y0 + r ? y0 + r - y : y > y1 - r ? y - (y1 - r) : 0;
  if (dy > 0) inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
  left = x0 + inset;
  right = x1 - inset;
  return right > left;
}

// Cuts one axis of a copy down to the part inside [0, limit]. A mirrored axis loses texels from
// the far end of the source. False when nothing of it shows.
bool ClipAxis(int& srcStart, int& srcSize, float& dstStart, float& dstSize, bool mirrored, int limit,
              bool wholePixels) {
  if (!(dstSize > 0) || srcSize <= 0) return false;
  // The software renderer drops the fractions of a destination; cut where it would have drawn.
  const double d0 = wholePixels ? std::trunc(dstStart) : dstStart;
  const double d1 = d0 + (wholePixels ? std::trunc(dstSize) : dstSize);
  const double v0 = std::max(d0, 0.0), v1 = std::min(d1, static_cast<double>(limit));
  if (!(v1 > v0)) return false;
  if (v0 == d0 && v1 == d1) return true;
  const double texelsPerPixel = srcSize / (d1 - d0);
  int a, b;
  if (wholePixels) {
    // Whole texels onto exactly the visible pixels: anything past the output would send it
    // through a scratch surface again. The cut edges move by at most half a texel.
    a = std::clamp(static_cast<int>(std::lround((v0 - d0) * texelsPerPixel)), 0, srcSize - 1);
    b = std::clamp(static_cast<int>(std::lround((v1 - d0) * texelsPerPixel)), a + 1, srcSize);
    dstStart = static_cast<float>(v0);
    dstSize = static_cast<float>(v1 - v0);
  } else {
    // Rounded outward to whole texels with the destination recomputed from them: every texel
    // stays exactly where it was.
    a = std::clamp(static_cast<int>(std::floor((v0 - d0) * texelsPerPixel)), 0, srcSize - 1);
    b = std::clamp(static_cast<int>(std::ceil((v1 - d0) * texelsPerPixel)), a + 1, srcSize);
    dstStart = static_cast<float>(d0 + a / texelsPerPixel);
    dstSize = static_cast<float>((b - a) / texelsPerPixel);
  }
  srcStart += mirrored ? srcSize - b : a;
  srcSize = b - a;
  return true;
}
}  // namespace

SdlScenePainter::SdlScenePainter(SDL_Renderer* renderer, SdlTextureCache& textures, SdlFont& font)
    : renderer_(renderer), textures_(textures), font_(font) {
  SDL_RendererInfo info;
  wholePixels_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool SdlScenePainter::ClipCopy(SDL_Rect& src, SDL_FRect& dst, bool flipX, bool flipY, int width, int height,
                               bool wholePixels) {
  return ClipAxis(src.x, src.w, dst.x, dst.w, flipX, width, wholePixels) &&
         ClipAxis(src.y, src.h, dst.y, dst.h, flipY, height, wholePixels);
}

void SdlScenePainter::DrawPicture(std::string_view sprite, const ScreenRect& rect, Color color, float fill, bool flipX,
                                  bool flipY) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || color.a <= 0 || rect.w == 0 || rect.h == 0) return;
  SDL_Texture* tex = sprite.empty() ? nullptr : textures_.Get(sprite);
  SDL_FRect dst{rect.x, rect.y, rect.w * fill, rect.h};
  if (!tex) {
    if (textures_.Arriving(sprite)) return;  // no stand-in rectangle for a moment's wait
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(tw * fill + 0.5f)), th};
  // Only what the output shows goes to SDL: the software renderer scales a copy into a scratch
  // surface of its whole drawn size before it clips, megabytes a frame for an overhanging backdrop.
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  if (!ClipCopy(src, dst, flipX, flipY, view.w, view.h, wholePixels_)) return;
  SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(tex, Byte(color.a));
  if (textures_.Opaque(tex))
    SDL_SetTextureBlendMode(tex, Byte(color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlScenePainter::Paint(Engine& engine, int width, int height) {
  Camera* camera = Camera::Main(engine);
  Color bg = camera ? camera->background : Color{0.36f, 0.78f, 0.96f, 1};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  font_.BeginFrame();
  ui_.clear();
  UiLayout::Collect(engine, ui_);
  // Glyph sheets that start again amid these take the texts before with them: those go on again,
  // still before anything is drawn.
  const int restarts = font_.restarts();
  for (int pass = 0; pass < 2; ++pass) {
    for (const UiDrawItem& item : ui_) {
      if (item.kind == UiDrawItem::Kind::kText) font_.Prepare(item.text, item.rect, item.fontPixels, item.wrap);
    }
    if (font_.restarts() == restarts) break;
  }
  if (camera) {
    sprites_.clear();
    WorldDraw::Collect(engine, *camera, width, height, sprites_);
    for (const SpriteDrawItem& s : sprites_) DrawPicture(s.sprite, s.rect, s.color, 1, s.flipX, s.flipY);
  }
  for (const UiDrawItem& item : ui_) {
    if (item.kind == UiDrawItem::Kind::kImage) {
      DrawPicture(item.sprite, item.rect, item.color, item.fill);
    } else {
      font_.Draw(item.text, item.rect, item.fontPixels, item.align, item.wrap, item.color);
    }
  }
  if (Object* focused = engine.Use<UiInput>().focus().Shown(engine)) DrawFocusRing(UiLayout::RectOf(*focused));
}

void SdlScenePainter::DrawFocusRing(const ScreenRect& rect) {
  // Sized from the control, so it reads the same at any window size.
  const float band = std::max(4.0f, std::min(rect.w, rect.h) * 0.09f);
  const float gap = band * 0.6f;  // the ring sits just outside the control
  const float radius = std::min(rect.w, rect.h) * 0.25f + gap + band;
  // The band breathes between gold and a paler gold, always opaque: fading it over the dark rim
  // turned it a muddy brown half the time.
  const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(SDL_GetTicks()) * 0.006f);
  auto towardPale = [pulse](int gold, int pale) { return static_cast<Uint8>(gold + (pale - gold) * pulse); };
  struct Layer {
    float grow, width;
    SDL_Color color;
  };
  // The dark rim first, then the bright band over its middle.
  const Layer layers[] = {{gap - band * 0.35f, band * 1.7f, {28, 34, 84, 230}},
                          {gap, band, {255, towardPale(206, 236), towardPale(48, 140), 255}}};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const Layer& l : layers) {
    const float ox0 = rect.x - l.grow - l.width, oy0 = rect.y - l.grow - l.width;
    const float ox1 = rect.x + rect.w + l.grow + l.width, oy1 = rect.y + rect.h + l.grow + l.width;
    const float ro = radius, ri = std::max(0.0f, radius - l.width);
    spans_.clear();
    for (float y = std::floor(oy0); y < oy1; y += 1) {
      float ol, orr;
      if (!RowOfRounded(ox0, oy0, ox1, oy1, ro, y + 0.5f, ol, orr)) continue;
      float il, ir;
      if (RowOfRounded(ox0 + l.width, oy0 + l.width, ox1 - l.width, oy1 - l.width, ri, y + 0.5f, il, ir)) {
        spans_.push_back({ol, y, il - ol, 1});
        spans_.push_back({ir, y, orr - ir, 1});
      } else {
        spans_.push_back({ol, y, orr - ol, 1});
      }
    }
    SDL_SetRenderDrawColor(renderer_, l.color.r, l.color.g, l.color.b, l.color.a);
    SDL_RenderFillRectsF(renderer_, spans_.data(), static_cast<int>(spans_.size()));
  }
}

}  // namespace sky
