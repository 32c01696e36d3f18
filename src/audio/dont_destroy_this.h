// DontDestroyThis: keeps its object across scene loads, one copy only; a later copy removes
// itself as it is created.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class DontDestroyThis : public Component {
 public:
  static inline ClassValue<Ref<DontDestroyThis>> Instance;

  void OnCreate() override;
};

}  // namespace sky
