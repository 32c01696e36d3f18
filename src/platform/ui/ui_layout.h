// UiLayout: where UI objects are on the screen, what is drawn in which order, and what a
// pointer at a pixel lands on. Drawing and hit testing both go through RectOf's rules, so
// what the player sees is what their finger hits.
//
// A UI object is an object with a UiRect. Its rectangle is placed inside the nearest
// ancestor's UiRect, or inside its canvas when there is none; an object without a UiRect in a
// UI tree takes its parent's rectangle. UI outside any Canvas is laid out on a default one.
//
// Order: canvases by sortOrder (ties in tree order), then each canvas's tree in pre-order:
// parents before children, earlier siblings first. A canvas inside another canvas draws in its
// own place in that order. Later items are on top.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/services/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sky {

class Engine;
class Object;

struct UiDrawItem {
  enum class Kind { kImage, kText };
  Kind kind = Kind::kImage;
  const Object* object = nullptr;
  ScreenRect rect;          // the element's rectangle in pixels, y down
  float opacity = 1;        // the PanelGroup opacities above × the element's own alpha
  Color color;              // the element's colour, with `opacity` as its alpha
  // Images. The names and texts are views into the components: draw before the game runs again.
  std::string_view sprite;  // empty: a flat colour
  float fill = 1;           // the share drawn, from the left
  // Texts.
  std::string_view text;
  float fontPixels = 0;
  Text::Align align = Text::Align::kCenter;
  bool wrap = true;
};

class UiLayout {
 public:
  // The object's rectangle in screen pixels (y down), as drawn and as hit.
  static ScreenRect RectOf(const Object& object);
  // The metrics of the canvas the object is laid out on.
  static CanvasMetrics MetricsOf(const Object& object);

  // What to draw, back to front. Skips inactive objects, disabled images, empty texts,
  // empty rectangles and anything fully transparent. Brings slider fills up to date.
  static std::vector<UiDrawItem> Collect(Engine& engine);
  static void Collect(Engine& engine, std::vector<UiDrawItem>& out);

  // The top-most object that takes a pointer at this pixel: an enabled Image with
  // raycastTarget, a Text with raycastTarget, or any object with a Button. Everything under a
  // PanelGroup that does not block input is passed through. Nullptr when nothing is there.
  static Object* HitTest(Engine& engine, Vec2 pixel);
};

inline Vec2 Centre(const ScreenRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace sky
