/*
 * Flips the switch held in StartupManager and stores it; AudioManager and toggleMusic read that
 * value every frame, so they follow without being called.
 */
#include "audio/change_music_state.h"

#include "audio/startup_manager.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"

namespace sky {

namespace {
const Registration<ChangeMusicState> kChangeMusicStateRegistration("ChangeMusicState");
}

void ChangeMusicState::SwapState() {
  const int32_t music = StartupManager::isMusicTurnedOn;
  // Without this check a stored 5 would become 0 below and be saved.
  if (music != 0 && music != 1) return;
  StartupManager::isMusicTurnedOn = music == 0 ? 1 : 0;
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt("isMusicTurnedOn", StartupManager::isMusicTurnedOn);
  prefs.Flush();
}

}  // namespace sky
