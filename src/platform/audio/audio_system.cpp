/*
 * Keeps the list of playing voices and mirrors it into the current mixer. Start and
 * PlayClipAtPoint fill in a Voice, Launch obtains its id from the mixer, and Advance drops it once
 * game time reaches its end. Ids belong to the mixer that gave them, so a relaunched voice gets a
 * new one and its source's mainVoice_ must follow. The mixer pointer is never null: the built-in
 * recorder takes the place of a missing one.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

namespace {

float SafeVolume(float v) { return std::isnan(v) ? 0.0f : Clamp01(v); }

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), library_(engine.content(), engine.log()) {
  recorder_.Attach(&engine_.time());
}

// Sources still alive get mainVoice_ = 0, so they do not report a voice that is gone, and the
// mixer lets go of this engine's game time.
AudioSystem::~AudioSystem() {
  for (auto& v : voices_) {
    mixer_->Stop(v.id);
    if (v.owner) v.owner->mainVoice_ = 0;
  }
  voices_.clear();
  mixer_->Attach(nullptr);
}

void AudioSystem::SetMixer(Mixer* mixer) {
  if (!mixer) mixer = &recorder_;
  if (mixer == mixer_) return;
  for (auto& v : voices_) mixer_->Stop(v.id);
  mixer_->Attach(nullptr);
  mixer_ = mixer;
  // Time and pause state go in before the voices are launched; the recorder would otherwise stamp
  // their plays with time 0.
  mixer_->Attach(&engine_.time());
  mixer_->SetPaused(paused_);
  for (auto& v : voices_) {
    VoiceId old = v.id;
    Launch(v);
    // The clip starts over, so its end moves: a 3 s clip started at 10 and moved at 11 now ends at
    // 14, not 13.
    v.endTime = engine_.time().time() + v.clip->duration();
    if (v.owner && v.main && v.owner->mainVoice_ == old) v.owner->mainVoice_ = v.id;
  }
}

VoiceId AudioSystem::Launch(Voice& v) {
  // A set position decides the call. StartAt takes no loop flag, which fits because
  // PlayClipAtPoint leaves `loop` false.
  v.id = v.position ? mixer_->StartAt(*v.clip, v.volume, *v.position)
                    : mixer_->Start(*v.clip, v.volume, v.loop, v.sourceName);
  return v.id;
}

VoiceId AudioSystem::Start(AudioSource* owner, const AudioClip& clip, float volume, bool loop, bool main) {
  Voice v;
  v.clip = &clip;
  v.volume = SafeVolume(volume);
  v.loop = loop;
  v.endTime = engine_.time().time() + clip.duration();
  v.owner = owner;
  v.main = main;
  if (owner) v.sourceName = owner->object().name();
  Launch(v);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume) {
  if (!clip) return;
  Voice v;
  v.clip = &library_.Get(clip.name);
  v.volume = SafeVolume(volume);
  v.endTime = engine_.time().time() + v.clip->duration();
  v.position = position;
  Launch(v);
  voices_.push_back(std::move(v));
}

void AudioSystem::StopVoice(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  mixer_->Stop(id);
  voices_.erase(it);
}

// Leaves the owner's mainVoice_ alone; AudioSource::Stop clears it after this call.
void AudioSystem::StopAllOf(const AudioSource& owner) {
  for (auto& v : voices_)
    if (v.owner == &owner) mixer_->Stop(v.id);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &owner; }),
                voices_.end());
}

void AudioSystem::SetVoiceVolume(VoiceId id, float volume) {
  for (auto& v : voices_)
    if (v.id == id) {
      float safe = SafeVolume(volume);
      // Advance calls this each frame for owned main voices, so passing on unchanged volumes would
      // flood the recorder's list of changes.
      if (safe != v.volume) {
        v.volume = safe;
        mixer_->SetVolume(id, safe);
      }
      return;
    }
}

void AudioSystem::Release(AudioSource& owner) {
  for (auto& v : voices_) {
    if (v.owner != &owner) continue;
    if (v.loop) mixer_->Stop(v.id);
    // Voices that play out must forget the source, since Advance reads the owner of those that
    // have one.
    v.owner = nullptr;
  }
  // Ownerless voices that loop can only be the ones just released: sounds placed at a point do not
  // loop.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.loop && !v.owner; }),
                voices_.end());
}

void AudioSystem::ContentArrived() {
  for (auto& v : voices_) {
    if (!v.loop || !library_.IsStandIn(v.clip)) continue;
    VoiceId old = v.id;
    mixer_->Stop(old);
    v.clip = &library_.Get(v.clip->name());
    Launch(v);
    v.endTime = engine_.time().time() + v.clip->duration();
    if (v.owner && v.main && v.owner->mainVoice_ == old) v.owner->mainVoice_ = v.id;
  }
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  mixer_->SetPaused(paused);
}

void AudioSystem::Advance(Engine& engine, double dt) {
  const double now = engine_.time().time();
  // A volume set by field name (the simulator, tools) bypasses SetVolume; it reaches the voice here.
  for (auto& v : voices_)
    if (v.owner && v.main) SetVoiceVolume(v.id, v.owner->volume());
  for (auto& v : voices_) {
    // A 2 s clip started at 10 goes in the first Advance where the time plus kTimeSlack reaches
    // 12. A silent clip has duration 0 and goes at the next Advance. Looping voices ignore
    // endTime.
    if (v.loop || now + kTimeSlack < v.endTime) continue;
    if (v.owner && v.main && v.owner->mainVoice_ == v.id) v.owner->mainVoice_ = 0;
    // Marks the voice for the erase below; 0 is free for this because it is never a voice's id.
    v.id = 0;  // ended by itself: the mixer has let it go already
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id == 0; }),
                voices_.end());
}

}  // namespace sky
