// RecordingMixer: the mixer of the headless backend. It plays nothing; it writes down every
// voice started (clip, source object, volume, loop, game time) and every volume change and
// stop, so tests and the simulator can say what the player would have heard.
//
// The audio system also falls back to one of these when the program installs no mixer, so its
// members are defined here in the header and the engine needs nothing else linked in.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/math.h"
#include "platform/services/game_time.h"

namespace sky {

struct RecordedPlay {
  VoiceId voice = 0;
  std::string clip;
  std::string source;  // the object whose audio source played it; empty for a sound of its own
  float volume = 0;
  bool loop = false;
  double time = 0;               // game seconds when it started
  std::optional<Vec3> position;  // sounds placed in the world
};

struct RecordedVolume {
  VoiceId voice = 0;
  float volume = 0;
  double time = 0;
};

class RecordingMixer : public Mixer {
 public:
  VoiceId Start(const AudioClip& clip, float volume, bool loop, const std::string& sourceName) override {
    return Record(clip, volume, loop, sourceName, std::nullopt);
  }
  VoiceId StartAt(const AudioClip& clip, float volume, Vec3 position) override {
    return Record(clip, volume, false, std::string(), position);
  }
  void SetVolume(VoiceId voice, float volume) override {
    auto it = live_.find(voice);
    if (it == live_.end()) return;
    it->second = volume;
    volumes_.push_back({voice, volume, now()});
  }
  void Stop(VoiceId voice) override {
    if (live_.erase(voice)) stops_.push_back(voice);
  }
  void SetPaused(bool paused) override { paused_ = paused; }
  void Attach(const GameTime* time) override { time_ = time; }

  // Plays since the last call, oldest first.
  std::vector<RecordedPlay> TakePlays() { return Take(plays_); }
  const std::vector<RecordedPlay>& plays() const { return plays_; }
  // Volume changes of started voices since the last call.
  std::vector<RecordedVolume> TakeVolumeChanges() { return Take(volumes_); }
  // Voices stopped on request since the last call (voices that simply end are not told).
  std::vector<VoiceId> TakeStops() { return Take(stops_); }

  // Started and not stopped. The recorder has no clock of its own, so a voice that has run
  // to its end counts as live until the audio system stops it or forgets it.
  bool IsLive(VoiceId voice) const { return live_.count(voice) > 0; }
  float VolumeOf(VoiceId voice) const {
    auto it = live_.find(voice);
    return it == live_.end() ? 0.0f : it->second;
  }
  size_t liveCount() const { return live_.size(); }
  bool paused() const { return paused_; }

 private:
  template <class T>
  static std::vector<T> Take(std::vector<T>& from) {
    std::vector<T> out;
    out.swap(from);
    return out;
  }
  double now() const { return time_ ? time_->time() : 0.0; }
  VoiceId Record(const AudioClip& clip, float volume, bool loop, const std::string& source,
                 std::optional<Vec3> position) {
    VoiceId id = next_++;
    live_[id] = volume;
    plays_.push_back({id, clip.name(), source, volume, loop, now(), position});
    return id;
  }

  const GameTime* time_ = nullptr;
  VoiceId next_ = 1;
  std::map<VoiceId, float> live_;
  std::vector<RecordedPlay> plays_;
  std::vector<RecordedVolume> volumes_;
  std::vector<VoiceId> stops_;
  bool paused_ = false;
};

// Readable plays in test failure messages.
void PrintTo(const RecordedPlay& play, std::ostream* os);

}  // namespace sky
