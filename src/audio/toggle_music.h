// toggleMusic: of the two music controls, shows the one that would change the switch.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/panel_group.h"

namespace sky {

class toggleMusic : public Component {
 public:
  Ref<PanelGroup> TurnMusicOn;   // the control that turns the music on
  Ref<PanelGroup> TurnMusicOff;  // the control that turns it off

  void OnCreate() override;
  void OnFrame() override;

  static void Describe(Binder<toggleMusic>& b) {
    b.Field("TurnMusicOn", &toggleMusic::TurnMusicOn).Field("TurnMusicOff", &toggleMusic::TurnMusicOff);
  }

 private:
  void Follow();
};

}  // namespace sky
