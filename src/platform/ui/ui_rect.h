// UiRect: where a UI object sits inside its parent's rectangle, in reference-canvas units
// (y up). The anchors pick a point or a span of the parent; the pivot is the point of this
// rectangle placed `position` away from the anchor point; `size` is the whole size for a
// point anchor and is added to the span for a stretched one.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

// A rectangle in reference-canvas units: lower-left corner and size, y up.
struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const UiBox&, const UiBox&) = default;
};

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};

  // This rectangle laid out inside `parent`.
  UiBox Place(const UiBox& parent) const;
  // Anchored to the parent's corners with no inset: it covers the parent exactly.
  bool fullStretch() const;

  static void Describe(Binder<UiRect>& b) {
    b.Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("pivot", &UiRect::pivot)
        .Field("position", &UiRect::position)
        .Field("size", &UiRect::size);
  }
};

}  // namespace sky
