/*
 * Ties the shared fanfare panel to "Next Level Panel Holder" and adds a delayed sound to it;
 * ScoreManager::CheckGoal shows it through `instance`.
 */
#include "progress/next_level_manager.h"

#include "platform/audio/audio_source.h"

namespace sky {

namespace {
const Registration<NextLevelManager> kNextLevelManagerRegistration("NextLevelManager");
constexpr double kFanfareDelaySeconds = 0.5;
}  // namespace

void NextLevelManager::OnCreate() {
  MakeInstance();
  InitializeVariables();
}

void NextLevelManager::MakeInstance() {
  if (!instance.Live()) instance = Ref<NextLevelManager>(this);
}

void NextLevelManager::InitializeVariables() {
  InitializePanel("Next Level Panel Holder");
  Fanfare = GetComponent<AudioSource>();
}

void NextLevelManager::NextLevelShowPanel() { ShowPanel(); }

void NextLevelManager::NextLevelHidePanel() { FadeOutPanel(); }

// ShowPanel calls this before it starts the hide timer. The sound waits in its own sequence, so it
// does not lengthen the panel's time.
void NextLevelManager::OnShow() { StartSequence(PlaySound(), "PlaySound"); }

Routine NextLevelManager::PlaySound() {
  co_await WaitSeconds{kFanfareDelaySeconds};
  if (Fanfare) Fanfare->Play();
}

}  // namespace sky
