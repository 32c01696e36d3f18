// setNextPlatform: scene controls that pick the template of the next platform.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class setNextPlatform : public Component {
 public:
  void Platform1();
  void Platform2();
  void Platform3();

  static void Describe(Binder<setNextPlatform>& b) {
    b.Operation("Platform1", &setNextPlatform::Platform1)
        .Operation("Platform2", &setNextPlatform::Platform2)
        .Operation("Platform3", &setNextPlatform::Platform3);
  }
};

}  // namespace sky
