// AudioSystem: every voice the game plays, sent to the mixer the program installed. It knows
// when each voice ends from the clip's duration and game time, so "is playing" means the same
// with a sound device, without one, and in tests. Created by the first audio source
// (engine.Use<AudioSystem>()); it advances in frame step 6.
//
// With no mixer installed it records into its own RecordingMixer: the engine of tests and
// tools is headless unless told otherwise.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip_ref.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/mixer.h"
#include "platform/backend/headless/recording_mixer.h"
#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace sky {

class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem() override;

  // Installs the program's mixer (null: back to the built-in recorder). Voices already playing
  // move over and start again from their beginning. The mixer must outlive this system.
  void SetMixer(Mixer* mixer);
  Mixer& mixer() const { return *mixer_; }
  // The built-in recorder, which holds what was played while no other mixer was installed.
  RecordingMixer& recorder() { return recorder_; }

  AudioLibrary& library() { return library_; }

  // A sound of its own at a world position, owned by no source; it plays to its end.
  void PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume = 1);

  // Content has arrived: looping voices that played a stand-in (the music, asked for before
  // its file came) start again with the real sound. Anything else played once, silently.
  void ContentArrived();

  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Voices playing now, by game time.
  size_t voiceCount() const { return voices_.size(); }

  void Advance(Engine& engine, double dt) override;

 private:
  friend class AudioSource;

  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    float volume = 0;
    bool loop = false;
    double endTime = 0;
    AudioSource* owner = nullptr;  // null once its source is gone, or for a sound of its own
    bool main = false;
    std::string sourceName;
    std::optional<Vec3> position;
  };

  VoiceId Start(AudioSource* owner, const AudioClip& clip, float volume, bool loop, bool main);
  void StopVoice(VoiceId id);
  void StopAllOf(const AudioSource& owner);
  void SetVoiceVolume(VoiceId id, float volume);
  // The source is going away: its looping voice stops, the rest play out on their own.
  void Release(AudioSource& owner);
  VoiceId Launch(Voice& v);

  Engine& engine_;
  AudioLibrary library_;
  RecordingMixer recorder_;
  Mixer* mixer_ = &recorder_;
  std::vector<Voice> voices_;
  bool paused_ = false;
};

}  // namespace sky
