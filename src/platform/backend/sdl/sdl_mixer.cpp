/*
 * Plays audio clips by adding their samples into the float buffer that SDL's audio thread asks
 * for. Starting a sound fills a voice slot; the callback then reads the clip through it, moves its
 * position on and frees it when a clip that does not loop ends. Methods called from outside change
 * slots under the device lock, which SDL also holds around the callback. Voices may be started
 * before the device is opened: they wait in their slots until it runs. Slots point at clips
 * without owning them, so the clips must outlive the voices.
 */
#include "platform/backend/sdl/sdl_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/services/log.h"

namespace sky {

namespace {

// A scoped hold on the audio thread while voices change.
class AudioLock {
 public:
  explicit AudioLock(SDL_AudioDeviceID d) : d_(d) {
    if (d_) SDL_LockAudioDevice(d_);
  }
  ~AudioLock() {
    if (d_) SDL_UnlockAudioDevice(d_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

// std::clamp would pass NaN through, and it would then spread into the whole mix; infinity becomes
// silence too.
float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

SdlMixer::SdlMixer(Log& log, bool later) : log_(log) {
  if (!later) OpenDevice();
}

void SdlMixer::OpenDevice() {
  // One attempt only: after a failure later calls do nothing, and Start takes no more voices.
  if (tried_) return;
  tried_ = true;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Problem(std::string("No sound: ") + SDL_GetError());
    voices_.fill(Voice{});
    return;
  }
  SDL_AudioSpec want{}, got{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms: low latency without starving slow machines
  want.callback = &SdlMixer::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    log_.Problem(std::string("No sound: ") + SDL_GetError());
    voices_.fill(Voice{});
    return;
  }
  rate_ = got.freq > 0 ? got.freq : 48000;
  channels_ = got.channels >= 2 ? 2 : 1;
  if (got.channels != channels_) {
    // Only mono and stereo layouts are mixed; anything else would be misread.
    SDL_CloseAudioDevice(device_);
    want.channels = 2;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      log_.Problem(std::string("No sound: ") + SDL_GetError());
      voices_.fill(Voice{});
      return;
    }
    rate_ = got.freq > 0 ? got.freq : 48000;
    channels_ = 2;
  }
  // Voices that waited had their step worked out before the real rate was known. No lock is needed
  // yet, as SDL opens a device paused and ApplyPause comes last.
  for (auto& v : voices_) {
    if (v.id != 0) v.step = static_cast<double>(v.clip->sampleRate()) / rate_;
  }
  ApplyPause();
}

SdlMixer::~SdlMixer() {
  // Closing stops the callback before the members it uses are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
}

VoiceId SdlMixer::Start(const AudioClip& clip, float volume, bool loop, const std::string&) {
  VoiceId id = nextId_++;
  if ((tried_ && !device_) || clip.silent() || clip.sampleRate() <= 0) return id;
  AudioLock lock(device_);
  // A free slot, else the oldest voice that is not a loop (music keeps playing).
  Voice* slot = nullptr;
  for (auto& v : voices_) {
    if (v.id == 0) {
      slot = &v;
      break;
    }
  }
  if (!slot) {
    // Ids count up, so the smallest is the oldest. When loops fill every slot the new sound is
    // dropped, though its id is still returned.
    for (auto& v : voices_) {
      if (!v.loop && (!slot || v.id < slot->id)) slot = &v;
    }
  }
  if (!slot) return id;
  // Volume and target start equal, so a new voice does not glide in. Its step is clip frames per
  // output frame: 44100 Hz into 48000 Hz gives 0.91875.
  float vol = SafeVolume(volume);
  *slot = Voice{id, &clip, 0, static_cast<double>(clip.sampleRate()) / rate_, vol, vol, loop};
  return id;
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
  AudioLock lock(device_);
  // Id 0 marks a free slot, hence the check; the id of a finished voice matches nothing.
  for (auto& v : voices_) {
    if (v.id == voice && voice != 0) v.target = SafeVolume(volume);
  }
}

void SdlMixer::Stop(VoiceId voice) {
  AudioLock lock(device_);
  for (auto& v : voices_) {
    if (v.id == voice && voice != 0) v = Voice{};
  }
}

void SdlMixer::SetPaused(bool paused) {
  gamePaused_ = paused;
  ApplyPause();
}

void SdlMixer::SetDevicePaused(bool paused) {
  devicePaused_ = paused;
  ApplyPause();
}

void SdlMixer::ApplyPause() {
  // The two pauses are independent: sound runs only when both are off.
  if (device_) SDL_PauseAudioDevice(device_, (gamePaused_ || devicePaused_) ? 1 : 0);
}

void SdlMixer::Attach(const GameTime* time) {
  // The audio system letting go means its clips are about to go: no voice may outlive them.
  if (time) return;
  AudioLock lock(device_);
  voices_.fill(Voice{});
}

int SdlMixer::activeVoices() const {
  AudioLock lock(device_);
  int n = 0;
  for (const auto& v : voices_) n += v.id != 0;
  return n;
}

void SdlMixer::Callback(void* self, Uint8* stream, int len) {
  auto* mixer = static_cast<SdlMixer*>(self);
  // In stereo, 8192 bytes / 4 / 2 = 1024 frames.
  int frames = len / static_cast<int>(sizeof(float)) / mixer->channels_;
  mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
  // Volume glides to its target in about 10 ms.
  const float glide = 1.0f / (0.010f * rate_);
  for (auto& v : voices_) {
    if (v.id == 0) continue;
    const AudioClip& s = *v.clip;
    const int ch = v.clip->channels();
    const size_t count = v.clip->frameCount();
    if (count == 0 || ch <= 0) {
      v = Voice{};
      continue;
    }
    for (int f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(count)) {
        if (!v.loop) {
          v = Voice{};
          break;
        }
        // Keeps the fraction past the end, so loops stay in time: 100.4 in a 100-frame clip
        // becomes 0.4.
        v.position = std::fmod(v.position, static_cast<double>(count));
      }
      size_t i0 = static_cast<size_t>(v.position);
      // The last frame blends into the first in a loop, and into itself otherwise.
      size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
      float t = static_cast<float>(v.position - static_cast<double>(i0));
      const float l0 = s.sample(i0 * ch), l1 = s.sample(i1 * ch);
      float left = l0 + (l1 - l0) * t;
      float right = left;
      if (ch > 1) {
        const float r0 = s.sample(i0 * ch + 1), r1 = s.sample(i1 * ch + 1);
        right = r0 + (r1 - r0) * t;
      }
      if (v.volume != v.target) {
        float d = v.target - v.volume;
        // The last step lands exactly on the target instead of swinging around it.
        v.volume = std::fabs(d) <= glide ? v.target : v.volume + (d > 0 ? glide : -glide);
      }
      if (channels_ == 2) {
        out[f * 2] += left * v.volume;
        out[f * 2 + 1] += right * v.volume;
      } else {
        out[f] += 0.5f * (left + right) * v.volume;
      }
      v.position += v.step;
    }
  }
  // Many voices at once can add past full scale: bend the peaks instead of clipping them.
  for (int i = 0; i < frames * channels_; ++i) {
    float x = out[i];
    if (x > 0.8f || x < -0.8f) {
      float sign = x < 0 ? -1.0f : 1.0f, a = std::fabs(x);
      // The curve meets the straight part at 0.8 and stays within full scale: 1.0 becomes about
      // 0.95.
      x = sign * (0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f));
    }
    out[i] = x;
  }
}

}  // namespace sky
