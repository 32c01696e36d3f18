#include "platform/backend/sdl/sdl_scene_painter.h"

#include <algorithm>

#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_texture_cache.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace sky {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void SdlScenePainter::DrawPicture(std::string_view sprite, const ScreenRect& rect, Color color, float fill, bool flipX,
                                  bool flipY) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || color.a <= 0 || rect.w == 0 || rect.h == 0) return;
  SDL_Texture* tex = sprite.empty() ? nullptr : textures_.Get(sprite);
  SDL_FRect dst{rect.x, rect.y, rect.w * fill, rect.h};
  if (!tex) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect src{0, 0, std::max(1, static_cast<int>(tw * fill + 0.5f)), th};
  SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(tex, Byte(color.a));
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlScenePainter::Paint(Engine& engine, int width, int height) {
  Camera* camera = Camera::Main(engine);
  Color bg = camera ? camera->background : Color{0.36f, 0.78f, 0.96f, 1};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  if (camera) {
    sprites_.clear();
    WorldDraw::Collect(engine, *camera, width, height, sprites_);
    for (const SpriteDrawItem& s : sprites_) DrawPicture(s.sprite, s.rect, s.color, 1, s.flipX, s.flipY);
  }
  ui_.clear();
  UiLayout::Collect(engine, ui_);
  for (const UiDrawItem& item : ui_) {
    if (item.kind == UiDrawItem::Kind::kImage) {
      DrawPicture(item.sprite, item.rect, item.color, item.fill);
    } else {
      font_.Draw(item.text, item.rect, item.fontPixels, item.align, item.wrap, item.color);
    }
  }
}

}  // namespace sky
