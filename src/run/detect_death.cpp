/*
 * Plays the warning clip at this object's own position when a collider tagged "Death" begins to
 * overlap it; other tags are ignored.
 */
#include "run/detect_death.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace sky {

namespace {
const Registration<DetectDeath> kDetectDeathRegistration("DetectDeath");
}

void DetectDeath::OnOverlapBegin(Collider& other) {
  if (!other.object().CompareTag("Death")) return;
  engine().Use<AudioSystem>().PlayClipAtPoint(hurryUp, transform().position());
}

}  // namespace sky
