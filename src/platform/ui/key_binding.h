// KeyBinding: lets a key stand in for a press. On key down, `pressTarget` gets a pointer
// press at its centre, exactly as a finger would (so a panel covering it catches the press),
// and the `onPress` operations run; on key up the press is released. Only bindings on
// active objects react; every binding of the key reacts.
#pragma once

#include <vector>

#include "platform/content/binder.h"
#include "platform/content/operation_binding.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/key.h"

namespace sky {

class Object;

class KeyBinding : public Component {
 public:
  Key key = Key::kSpace;
  Ref<Object> pressTarget;
  std::vector<OperationBinding> onPress;

  static void Describe(Binder<KeyBinding>& b) {
    b.Field("key", &KeyBinding::key).Field("pressTarget", &KeyBinding::pressTarget).Field("onPress", &KeyBinding::onPress);
  }
};

}  // namespace sky
