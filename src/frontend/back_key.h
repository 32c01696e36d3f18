// BackKey: what Escape (and the phone's back gesture) does on a menu. A popup laid over the
// menu closes first, through its own close button, so the player never leaves a screen with a
// panel still open; only with nothing open does the key go back a screen.
#pragma once

#include <vector>

#include "platform/content/binder.h"
#include "platform/content/operation_binding.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace sky {

class BackKey : public Component {
 public:
  // The close buttons of the scene's popups, topmost first. A closed popup's button cannot
  // react (its panel is not interactable), which is how an open one is told apart.
  std::vector<Ref<Button>> closeButtons;
  std::vector<OperationBinding> onBack;  // with no popup open; empty: the key does nothing

  // Returns whether anything happened.
  bool GoBack();

  static void Describe(Binder<BackKey>& b) {
    b.Field("closeButtons", &BackKey::closeButtons).Field("onBack", &BackKey::onBack).Operation("Back", &BackKey::Back);
  }

 private:
  void Back() { GoBack(); }
};

}  // namespace sky
