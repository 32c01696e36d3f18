// WorldDraw: the sprites a camera sees, as a list for a backend to draw, back to front:
// by SpriteRenderer order, then in creation order. Sprites wholly outside the view are left
// out. Free of any drawing library.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/screen.h"

namespace sky {

class Camera;
class Engine;
class Object;

struct SpriteDrawItem {
  const Object* object = nullptr;
  std::string_view sprite;  // empty: a plain rectangle; a view into the component
  ScreenRect rect;          // pixels, y down
  Color color;              // tint, with `opacity` as its alpha
  float opacity = 1;
  bool flipX = false;       // a negative scale mirrors the picture
  bool flipY = false;
  int32_t order = 0;
};

class WorldDraw {
 public:
  static std::vector<SpriteDrawItem> Collect(Engine& engine, const Camera& camera, int w, int h);
  static void Collect(Engine& engine, const Camera& camera, int w, int h, std::vector<SpriteDrawItem>& out);
};

}  // namespace sky
