// JumpButtonScript: the on-screen jump button. It turns presses and releases into charging and
// jumping on the live player, and ignores them while the button is disabled. A cancelled press
// (focus lost, touch called off) drops the charge without a jump. While a recorded run is
// watched, only its record works the button.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class JumpButtonScript : public Component {
 public:
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  // The button's own rules for a press and a release, whoever made them.
  static void Press(Engine& engine);
  static void Release(Engine& engine, bool cancelled);
};

}  // namespace sky
