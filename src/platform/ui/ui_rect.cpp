#include "platform/ui/ui_rect.h"

namespace sky {

namespace {
const Registration<UiRect> kUiRectRegistration("UiRect");
}

UiBox UiRect::Place(const UiBox& parent) const {
  const float ax0 = parent.x + anchorMin.x * parent.w, ay0 = parent.y + anchorMin.y * parent.h;
  const float ax1 = parent.x + anchorMax.x * parent.w, ay1 = parent.y + anchorMax.y * parent.h;
  const float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
  // The anchor point moves with the pivot across a stretched span, so a zero offset keeps
  // a stretched rectangle on its anchors whatever the pivot.
  const float px = ax0 + pivot.x * (ax1 - ax0) + position.x;
  const float py = ay0 + pivot.y * (ay1 - ay0) + position.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

bool UiRect::fullStretch() const {
  return anchorMin == Vec2{0, 0} && anchorMax == Vec2{1, 1} && size == Vec2{0, 0} && position == Vec2{0, 0};
}

}  // namespace sky
