// Image: a picture or a flat colour filling its object's UI rectangle. `enabled` hides it
// without deactivating the object; `fill` below 1 draws only that share (bars).
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_ref.h"

namespace sky {

class Image : public Component {
 public:
  SpriteRef sprite;
  Color color;
  bool enabled = true;
  float fill = 1;  // 0 … 1, from the left
  bool raycastTarget = true;

  static void Describe(Binder<Image>& b) {
    b.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("enabled", &Image::enabled)
        .Field("fill", &Image::fill)
        .Field("raycastTarget", &Image::raycastTarget);
  }
};

}  // namespace sky
