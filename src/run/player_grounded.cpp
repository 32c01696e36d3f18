/*
 * Writes one log line when an overlap begins, "Player" for an object with that tag and "Nix"
 * otherwise, without changing the run.
 */
#include "run/player_grounded.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<PlayerGrounded> kPlayerGroundedRegistration("PlayerGrounded");
}

void PlayerGrounded::OnOverlapBegin(Collider& other) {
  engine().log().Write(other.object().CompareTag("Player") ? "Player" : "Nix");
}

}  // namespace sky
