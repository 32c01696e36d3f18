// Mixer: where the audio system sends its voices. A backend supplies one (the desktop and web
// builds mix into the sound device); an engine given none records what it would have played.
// Mixers outlive the engines that use them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace sky {

class AudioClip;
class GameTime;

// 0 is never a voice.
using VoiceId = uint64_t;

class Mixer {
 public:
  virtual ~Mixer() = default;

  // Starts the clip from its beginning. `sourceName` is the name of the object whose audio
  // source plays it, empty for a sound of its own. The clip outlives the voice.
  virtual VoiceId Start(const AudioClip& clip, float volume, bool loop, const std::string& sourceName) = 0;
  // A sound placed in the world, owned by no source. Mixers without positional sound play it
  // like any other sound.
  virtual VoiceId StartAt(const AudioClip& clip, float volume, Vec3 position) {
    return Start(clip, volume, false, std::string());
  }
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Stopping a voice that has already ended is harmless.
  virtual void Stop(VoiceId voice) = 0;
  // Holds every voice where it is (the app went to the background) or lets them go on.
  virtual void SetPaused(bool paused) = 0;

  // The audio system now driving this mixer hands over its game time, or null when it lets go.
  virtual void Attach(const GameTime* time) {}
};

}  // namespace sky
