// PointerEvent: one pointer press or release as UI handlers receive it.
#pragma once

#include "platform/core/math.h"

namespace sky {

class Object;

struct PointerEvent {
  Vec2 position;              // reference-canvas units of the target's canvas, from its lower-left, y up
  Vec2 pixel;                 // screen pixels, y down
  int pointerId = 0;          // keys standing in for a pointer have ids below 0
  Object* target = nullptr;   // what the pointer is over; may be none on a release
  bool fromKey = false;       // a key standing in for the pointer (space on the jump button)
  // On a release: the press was called off (the window lost focus, the touch was cancelled),
  // not let go by the player; it must not act as a release would (no click, no jump).
  bool cancelled = false;
};

}  // namespace sky
