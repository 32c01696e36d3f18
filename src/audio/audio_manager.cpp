#include "audio/audio_manager.h"

#include "audio/startup_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<AudioManager> kAudioManagerRegistration("AudioManager");

// One step of a fade; a rate of zero or less (or a frame of no time at all with it) jumps
// straight to the bound instead of dividing by zero.
float Stepped(float volume, double dt, float seconds, float direction) {
  if (!(seconds > 0)) return direction > 0 ? 1.0f : 0.0f;
  return volume + direction * static_cast<float>(dt / seconds);
}
}  // namespace

void AudioManager::OnCreate() {
  engine().MarkPersistent(object());
  if (StartupManager::isMusicTurnedOn == 0) {
    fadeOutTime = 0;
  }
  if (!source.Live()) source = Ref<AudioSource>(GetComponent<AudioSource>());
  if (!source.Live()) {
    engine().log().Write("AudioManager on '" + object().name() + "' has no audio source");
  } else if (StartupManager::isMusicTurnedOn == 0) {
    // The clip started as the object was made; keep it from sounding until playSound runs.
    source->SetVolume(0);
  }
}

void AudioManager::OnBegin() { playSound(); }

void AudioManager::OnFrame() {
  const int32_t music = StartupManager::isMusicTurnedOn;
  if (music == 0)
    StartSequence(fadeMusicOut(), "fadeMusicOut");
  else if (music == 1)
    StartSequence(fadeMusicIn(), "fadeMusicIn");
}

void AudioManager::playSound() {
  if (!source.Live() || !source->isPlaying()) return;
  const int32_t music = StartupManager::isMusicTurnedOn;
  if (music == 0) {
    source->SetVolume(0);
  } else if (music == 1) {
    source->SetVolume(1);
    fadeInTime = 1;
    StartSequence(fadeMusicIn(), "fadeMusicIn");
  }
  source->Play();
}

void AudioManager::FadeOut() { StartSequence(fadeMusicOut(), "fadeMusicOut"); }

Routine AudioManager::fadeMusicOut() {
  while (source.Live() && source->volume() > 0) {
    source->SetVolume(Stepped(source->volume(), engine().time().realDeltaTime(), fadeOutTime, -1));
    co_await NextFrame{};
  }
  if (source.Live()) source->SetVolume(0);
}

Routine AudioManager::fadeMusicIn() {
  while (source.Live() && source->volume() < 1) {
    source->SetVolume(Stepped(source->volume(), engine().time().realDeltaTime(), fadeInTime, 1));
    co_await NextFrame{};
  }
  if (source.Live()) source->SetVolume(1);
  fadeInTime = 3;
}

}  // namespace sky
