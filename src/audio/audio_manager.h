// AudioManager: the music player. Made once from the "AudioManager" resource, it lives for the
// whole process and never stops the music: it only fades it out while the switch is off and
// back in while it is on.
//
// A new fade is started every frame and each keeps stepping until it sees the volume at its
// bound, so while the volume moves all running fades push it together and a whole fade takes
// about a third of a second at 60 fps rather than fadeOutTime / fadeInTime.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/sequence/timed_sequence.h"

namespace sky {

class AudioManager : public Component {
 public:
  Ref<AudioSource> source;  // empty: the object's own source
  float fadeOutTime = 3;    // one fade-out step lowers the volume by frame time / fadeOutTime
  float fadeInTime = 3;     // one fade-in step raises it by frame time / fadeInTime

  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;
  void playSound();
  void FadeOut();

  static void Describe(Binder<AudioManager>& b) {
    b.Field("source", &AudioManager::source)
        .Field("fadeOutTime", &AudioManager::fadeOutTime)
        .Field("fadeInTime", &AudioManager::fadeInTime)
        .Operation("FadeOut", &AudioManager::FadeOut)
        .Operation("playSound", &AudioManager::playSound);
  }

 private:
  Routine fadeMusicOut();
  Routine fadeMusicIn();
};

}  // namespace sky
