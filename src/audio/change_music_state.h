// ChangeMusicState: a one-button music switch.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class ChangeMusicState : public Component {
 public:
  // On becomes off and off becomes on, saved at once; an odd stored value is left alone.
  void SwapState();

  static void Describe(Binder<ChangeMusicState>& b) { b.Operation("SwapState", &ChangeMusicState::SwapState); }
};

}  // namespace sky
