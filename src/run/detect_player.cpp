/*
 * Sounds the first clip through the object's own audio source when a collider tagged "Player"
 * enters.
 */
#include "run/detect_player.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<DetectPlayer> kDetectPlayerRegistration("DetectPlayer");
}

void DetectPlayer::OnOverlapBegin(Collider& other) {
  if (other.object().CompareTag("Player")) PlaySound(0);
}

void DetectPlayer::PlaySound(int clip) {
  AudioSource* source = GetComponent<AudioSource>();
  // With an empty list even clip 0 fails here, since 0 >= 0, so the call is logged and nothing out
  // of range is read.
  if (!source || clip < 0 || static_cast<size_t>(clip) >= audioClip.size()) {
    engine().log().Write("DetectPlayer: no sound " + std::to_string(clip) + " on '" + object().name() + "'");
    return;
  }
  source->SetClip(audioClip[static_cast<size_t>(clip)]);
  source->Play();
}

}  // namespace sky
