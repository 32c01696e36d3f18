// AudioSource: plays sounds from its object. One main voice (Play: from the start, replacing
// what it played; it loops when `loop` is set) and any number of one-shots laid over it.
//
// Lifetime: deactivating the object stops its main voice; destroying the object stops its
// looping voice, while sounds that end by themselves (one-shots, and a main voice that does not
// loop) are left to play out — a picked-up coin still rings after it is gone.
// A source on an inactive object does not start anything.
#pragma once

#include "platform/audio/audio_clip_ref.h"
#include "platform/audio/mixer.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  bool loop = false;
  // Starts playing as its object is created (music that plays by itself).
  bool playOnCreate = false;

  // Plays `clip` from its start as the main voice, replacing whatever this source played.
  void Play();
  // Plays a sound over whatever is playing, at the source's volume of this moment.
  void PlayOneShot(const AudioClipRef& sound);
  // Silences everything this source plays, one-shots included.
  void Stop();
  // True while the main voice plays: a looping clip until stopped, any other until its
  // duration of game time has passed.
  bool isPlaying() const { return mainVoice_ != 0; }

  // 0 … 1; values outside are clamped. Applies to the main voice at once.
  void SetVolume(float volume);
  float volume() const;
  void SetClip(const AudioClipRef& sound) { clip = sound; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(Binder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume_)
        .Field("loop", &AudioSource::loop)
        .Field("playOnCreate", &AudioSource::playOnCreate)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
  }

 private:
  friend class AudioSystem;

  float volume_ = 1;
  AudioSystem* system_ = nullptr;
  VoiceId mainVoice_ = 0;
  bool live_ = false;  // enabled: between OnEnable and OnDisable
};

}  // namespace sky
