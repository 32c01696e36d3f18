// Canvas: the root of a UI tree. Its children are laid out on a portrait reference canvas
// (720 × 1280 units by default) that is scaled to the screen's safe area.
//
// Scaling. By default (`fitInside`) one uniform scale makes the whole reference canvas fit
// inside the safe area, so nothing designed for a portrait phone is ever cut off or squashed,
// on a tall 9:21 phone, a 3:4 tablet or a landscape desktop window alike. The spare length on
// the longer side extends the canvas instead of being wasted: anchors to the edges follow the
// real edges of the safe area, while centred content keeps its designed size (the centred
// reference-sized region is exactly the letterbox). With `fitInside` off, the scale blends the
// width and height ratios by `matchHeight` (0: match the width, 1: match the height), which can
// crop the reference canvas on one side.
//
// Full-screen backgrounds. A rectangle that covers its parent exactly (full stretch, no inset)
// in an unbroken chain up to the canvas is drawn and hit over the whole screen, notches
// included; what it contains is still laid out inside the safe area.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/services/screen.h"
#include "platform/ui/ui_rect.h"

namespace sky {

// How one canvas maps onto the screen.
struct CanvasMetrics {
  float scale = 1;          // pixels per reference unit
  ScreenRect safe;          // the area the canvas covers, pixels
  float width = 720;        // canvas size in reference units (at least the reference size
  float height = 1280;      // on one side when fitting)
  ScreenRect screen;        // the whole screen, pixels

  UiBox box() const { return {0, 0, width, height}; }
  ScreenRect ToPixels(const UiBox& b) const {
    return {safe.x + b.x * scale, safe.y + (height - b.y - b.h) * scale, b.w * scale, b.h * scale};
  }
  // Reference units from the canvas's lower-left corner, y up.
  Vec2 ToCanvas(Vec2 pixel) const {
    return {(pixel.x - safe.x) / scale, height - (pixel.y - safe.y) / scale};
  }
};

class Canvas : public Component {
 public:
  float referenceWidth = 720;
  float referenceHeight = 1280;
  bool fitInside = true;
  float matchHeight = 0.5f;  // used only when fitInside is off
  int32_t sortOrder = 0;     // higher draws later, on top

  CanvasMetrics Metrics(const Screen& screen) const;
  // What UI outside any canvas is laid out on: a default canvas.
  static CanvasMetrics DefaultMetrics(const Screen& screen);

  static void Describe(Binder<Canvas>& b) {
    b.Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("fitInside", &Canvas::fitInside)
        .Field("matchHeight", &Canvas::matchHeight)
        .Field("sortOrder", &Canvas::sortOrder);
  }
};

}  // namespace sky
