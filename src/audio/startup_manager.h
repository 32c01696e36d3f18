// StartupManager: loads the player's music switch and makes sure the one music player exists.
// Also the target of the two music switch controls.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"

namespace sky {

class StartupManager : public Component {
 public:
  // 1 music on, 0 off; 0 until the first StartupManager begins. Any other value (only a
  // damaged store can give one) leaves the music and its controls as they are.
  static inline ClassValue<int32_t> isMusicTurnedOn{0};

  void OnBegin() override;
  void TurnMusicOn();
  void TurnMusicOff();

  static void Describe(Binder<StartupManager>& b) {
    b.ClassField("isMusicTurnedOn", &isMusicTurnedOn)
        .Operation("TurnMusicOn", &StartupManager::TurnMusicOn)
        .Operation("TurnMusicOff", &StartupManager::TurnMusicOff);
  }

 private:
  void SaveMusicSwitch();
};

}  // namespace sky
