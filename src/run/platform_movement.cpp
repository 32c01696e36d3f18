#include "run/platform_movement.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<PlatformMovement> kRegistration("PlatformMovement");
}

void PlatformMovement::OnBegin() {
  if (!childTransform || !transformB) {
    engine().log().Write("PlatformMovement on '" + object().name() + "' needs childTransform and transformB");
    return;
  }
  posA = childTransform->transform().localPosition();
  posB = transformB->transform().localPosition();
  nextPos = posB;
}

void PlatformMovement::OnFrame() { Move(); }

void PlatformMovement::Move() {
  Object* part = childTransform.Get();
  if (!part) return;
  Transform& t = part->transform();
  t.SetLocalPosition(MoveTowards(t.localPosition(), nextPos, speed * engine().time().dt()));
  if (Distance(t.localPosition(), nextPos) <= kArrival) ChangeDestination();
}

void PlatformMovement::ChangeDestination() { nextPos = nextPos == posA ? posB : posA; }

}  // namespace sky
