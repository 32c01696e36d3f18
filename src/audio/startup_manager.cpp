#include "audio/startup_manager.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/pref_store.h"

namespace sky {

namespace {
const Registration<StartupManager> kStartupManagerRegistration("StartupManager");
constexpr const char* kMusicKey = "isMusicTurnedOn";
constexpr const char* kPlayerName = "AudioManager";
}  // namespace

void StartupManager::OnBegin() {
  PrefStore& prefs = engine().prefs();
  isMusicTurnedOn = prefs.Has(kMusicKey) ? prefs.ReadInt(kMusicKey) : 1;
  // The player is persistent, so every later scene finds the one made by the first launch scene.
  if (!engine().Find(kPlayerName)) {
    if (Object* player = engine().InstantiateResource(kPlayerName)) player->SetName(kPlayerName);
  }
}

void StartupManager::TurnMusicOn() {
  isMusicTurnedOn = 1;
  SaveMusicSwitch();
}

void StartupManager::TurnMusicOff() {
  isMusicTurnedOn = 0;
  SaveMusicSwitch();
}

void StartupManager::SaveMusicSwitch() {
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt(kMusicKey, isMusicTurnedOn);
  prefs.Flush();
}

}  // namespace sky
