// SdlMixer: the desktop and web mixer. Voices are mixed in float on SDL's audio callback:
// each one resampled from its clip's rate to the device's, with its own volume (changes glide
// over a few milliseconds so fades never click), looping or played once.
//
// When no audio device opens the mixer runs silent — voices are accepted and forgotten — and
// says so once in the log. Two pauses are kept apart: the game's (Mixer::SetPaused) and the
// program's while the window is hidden (SetDevicePaused); sound plays only when neither holds.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/audio/mixer.h"

namespace sky {

class Log;

class SdlMixer : public Mixer {
 public:
  static constexpr int kMaxVoices = 48;

  // Opens the default device (SDL's audio subsystem must be initialised, or it is tried here),
  // or, `later`, only at OpenDevice: a browser takes a noticeable moment to start its sound,
  // which would hold back the first frame while nothing can be heard before a first touch.
  // Voices started before then begin once the device opens.
  explicit SdlMixer(Log& log, bool later = false);
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  VoiceId Start(const AudioClip& clip, float volume, bool loop, const std::string& sourceName) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void SetPaused(bool paused) override;
  void Attach(const GameTime* time) override;

  // Opens the device if that has not been tried yet; harmless to call again.
  void OpenDevice();
  void SetDevicePaused(bool paused);
  bool silent() const { return device_ == 0; }
  // Whether the device is taking sound now (not silent, not paused).
  bool playing() const { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING; }
  // Voices still sounding (for tests and the log).
  int activeVoices() const;

 private:
  struct Voice {
    VoiceId id = 0;  // 0: free slot
    const AudioClip* clip = nullptr;
    double position = 0;  // in clip frames
    double step = 1;      // clip frames per device frame
    float volume = 0, target = 0;
    bool loop = false;
  };

  static void Callback(void* self, Uint8* stream, int len);
  void Mix(float* out, int frames);
  void ApplyPause();

  Log& log_;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  std::array<Voice, kMaxVoices> voices_{};
  VoiceId nextId_ = 1;
  bool tried_ = false;  // OpenDevice has run, whether or not a device opened
  bool gamePaused_ = false;
  bool devicePaused_ = false;
};

}  // namespace sky
