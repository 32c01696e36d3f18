// SpriteRenderer: draws a picture (or a plain tinted rectangle when it has none) at its
// object's world position. Higher `order` draws later, on top.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_ref.h"

namespace sky {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color;
  Vec2 size{1, 1};  // world units, before the transform's scale
  Vec2 offset{};    // drawn this far from the object's position (a squash that keeps the feet down)
  int order = 0;
  bool visible = true;
  // Repeats the picture sideways, every other copy mirrored, as far as the view reaches: a
  // backdrop drawn for a portrait phone then fills a landscape window without a seam.
  bool mirrorFill = false;
  // What the copies beside the picture draw instead, when set: the backdrop without its sun or
  // planet, which would look odd twice.
  SpriteRef sideSprite;

  static void Describe(Binder<SpriteRenderer>& b) {
    b.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("offset", &SpriteRenderer::offset)
        .Field("order", &SpriteRenderer::order)
        .Field("visible", &SpriteRenderer::visible)
        .Field("mirrorFill", &SpriteRenderer::mirrorFill)
        .Field("sideSprite", &SpriteRenderer::sideSprite);
  }
};

}  // namespace sky
