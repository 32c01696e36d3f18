// BackgroundSoundManager: one sound as its scene is created.
#pragma once

#include "platform/audio/audio_clip_ref.h"
#include "platform/audio/audio_source.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class BackgroundSoundManager : public Component {
 public:
  // Has to be set for anything to be heard: unlike AudioManager, this class does not fall back to
  // a source on its own object.
  Ref<AudioSource> SoundSource;
  AudioClipRef Sound;

  void OnCreate() override;

  static void Describe(Binder<BackgroundSoundManager>& b) {
    b.Field("SoundSource", &BackgroundSoundManager::SoundSource).Field("Sound", &BackgroundSoundManager::Sound);
  }
};

}  // namespace sky
