// GhostSwitch: the Settings switch for the ghost of the day's best try. One button that says
// what is set ("Ghost: on" / "Ghost: off") and turns it over; kept as "isGhostTurnedOn".
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sky {

class GhostSwitch : public Component {
 public:
  Ref<Text> label;
  Ref<Image> face;  // the primary look while on, the secondary while off, like the music switch

  void OnCreate() override;
  void SwapState();

  static void Describe(Binder<GhostSwitch>& b) {
    b.Field("label", &GhostSwitch::label).Field("face", &GhostSwitch::face).Operation("SwapState", &GhostSwitch::SwapState);
  }

 private:
  void Follow();
};

}  // namespace sky
