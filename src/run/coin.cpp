#include "run/coin.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<coin> kCoinRegistration("coin");
}

void coin::Describe(Binder<coin>& b) { b.Field("Fan", &coin::Fan); }

void coin::OnCreate() { Fan = GetComponent<AudioSource>(); }

void coin::OnOverlapBegin(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  engine().Destroy(object());
  // Removal waits for the end of the frame and the sound is left to ring out after it.
  if (AudioSource* source = Fan.Get()) source->Play();
  engine().log().Write("coin picked up");
  pickups = pickups + 1;
}

}  // namespace sky
