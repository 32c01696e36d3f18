/*
 * Turns the component's calls into voices of the AudioSystem, which it looks up when first
 * enabled. mainVoice_ holds the id of the one voice it can replace or adjust; one-shots are
 * started without keeping their ids. The audio system also writes mainVoice_, when that voice ends
 * or gets a new id.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<AudioSource> kAudioSourceRegistration("AudioSource");
}

// Clamped on reading too, because a write through the bound field goes straight to volume_.
float AudioSource::volume() const { return std::isnan(volume_) ? 0.0f : Clamp01(volume_); }

void AudioSource::SetVolume(float v) {
  volume_ = std::isnan(v) ? 0.0f : Clamp01(v);
  if (system_ && mainVoice_) system_->SetVoiceVolume(mainVoice_, volume_);
}

void AudioSource::Play() {
  if (!live_) return;
  if (mainVoice_) {
    system_->StopVoice(mainVoice_);
    mainVoice_ = 0;
  }
  if (!clip) {
    engine().log().Write("audio source on '" + object().name() + "' has no clip to play");
    // The old voice is already stopped here, so playing with no clip leaves the source quiet.
    return;
  }
  mainVoice_ = system_->Start(this, system_->library().Get(clip.name), volume(), loop, true);
}

void AudioSource::PlayOneShot(const AudioClipRef& sound) {
  if (!live_ || !sound) return;
  system_->Start(this, system_->library().Get(sound.name), volume(), false, false);
}

void AudioSource::Stop() {
  if (!system_) return;
  system_->StopAllOf(*this);
  mainVoice_ = 0;
}

void AudioSource::OnEnable() {
  system_ = &engine().Use<AudioSystem>();
  // Must come before Play, which returns at once while live_ is false.
  live_ = true;
  if (!created() && playOnCreate) Play();
}

void AudioSource::OnDisable() {
  live_ = false;
  // On the way to destruction the voices are settled in OnDestroy instead.
  if (object().pendingDestroy() || !mainVoice_) return;
  system_->StopVoice(mainVoice_);
  mainVoice_ = 0;
}

void AudioSource::OnDestroy() {
  live_ = false;
  if (!system_) return;
  system_->Release(*this);
  mainVoice_ = 0;
}

}  // namespace sky
