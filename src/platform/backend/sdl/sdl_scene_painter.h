// SdlScenePainter: one frame's picture — the main camera's background colour, the world
// sprites it sees, then the UI on top, in the orders WorldDraw and UiLayout give, and last the
// keyboard and gamepad focus ring, when it is shown.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/world_draw.h"
#include "platform/ui/ui_layout.h"

namespace sky {

class Engine;
class SdlFont;
class SdlTextureCache;

class SdlScenePainter {
 public:
  SdlScenePainter(SDL_Renderer* renderer, SdlTextureCache& textures, SdlFont& font);

  // Draws into the current render target of `width` × `height` pixels; does not present.
  void Paint(Engine& engine, int width, int height);

  // Draws a picture (or a flat rectangle when it has none) tinted, showing only the left
  // `fill` share of it.
  void DrawPicture(std::string_view sprite, const ScreenRect& rect, Color color, float fill = 1, bool flipX = false,
                   bool flipY = false);

  // Cuts an unrotated copy of `src` onto `dst` to the part inside a `width` × `height` output, in
  // whole texels; false when none of it shows. `wholePixels` (a renderer that drops fractions of
  // pixels) keeps the destination inside the output in whole pixels, moving the cut edges by at
  // most half a texel; otherwise every texel stays exactly where it was.
  static bool ClipCopy(SDL_Rect& src, SDL_FRect& dst, bool flipX, bool flipY, int width, int height,
                       bool wholePixels);

 private:
  // A rounded ring around `rect`: a bright band with a dark rim, so it reads on any art.
  void DrawFocusRing(const ScreenRect& rect);

  SDL_Renderer* renderer_;
  SdlTextureCache& textures_;
  SdlFont& font_;
  bool wholePixels_ = false;
  std::vector<SpriteDrawItem> sprites_;
  std::vector<UiDrawItem> ui_;
  std::vector<SDL_FRect> spans_;
};

}  // namespace sky
