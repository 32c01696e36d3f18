/*
 * Plays Sound once through SoundSource as the component is created, and stays silent when that
 * reference is not live.
 */
#include "audio/background_sound_manager.h"

namespace sky {

namespace {
const Registration<BackgroundSoundManager> kBackgroundSoundManagerRegistration("BackgroundSoundManager");
}

void BackgroundSoundManager::OnCreate() {
  if (SoundSource.Live()) SoundSource->PlayOneShot(Sound);
}

}  // namespace sky
