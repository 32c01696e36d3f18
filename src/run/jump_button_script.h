// JumpButtonScript: the on-screen jump button. It turns presses and releases into charging and
// jumping on the live player, and ignores them while the button is disabled. A cancelled press
// (focus lost, touch called off) drops the charge without a jump.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class JumpButtonScript : public Component {
 public:
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
};

}  // namespace sky
