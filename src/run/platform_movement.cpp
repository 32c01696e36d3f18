#include "run/platform_movement.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<PlatformMovement> kPlatformMovementRegistration("PlatformMovement");
}

void PlatformMovement::OnBegin() {
  if (!childTransform || !transformB) {
    engine().log().Write("PlatformMovement on '" + object().name() + "' needs childTransform and transformB");
    return;
  }
  posA = childTransform->transform().localPosition();
  posB = transformB->transform().localPosition();
  nextPos = posB;
  // The first frame's own step already counts: the part is one frame along when it is drawn.
  start_ = engine().time().courseTime() - engine().time().deltaTime();
  begun_ = true;
}

void PlatformMovement::OnFrame() { Move(); }

double PlatformMovement::Travelled(double time) const { return static_cast<double>(speed) * (time - start_); }

float PlatformMovement::Along(double travelled, bool& towardB) const {
  towardB = true;
  const double length = Distance(posA, posB);
  const double first = length - kArrival;  // the first leg, from posA itself
  if (!std::isfinite(travelled) || !(first > 0)) return 0;
  if (travelled <= first) return static_cast<float>(travelled);
  const double leg = length - 2.0 * kArrival;  // the legs after it, a tenth short of both ends
  if (!(leg > 0)) return static_cast<float>(first);
  const double over = travelled - first;
  const double legs = std::floor(over / leg);
  const double into = over - legs * leg;
  towardB = std::fmod(legs, 2.0) != 0;
  return static_cast<float>(towardB ? kArrival + into : first - into);
}

Vec3 PlatformMovement::LocalAt(double time) const {
  if (!begun_) return posA;
  bool towardB = true;
  const float along = Along(Travelled(time), towardB);
  const float length = Distance(posA, posB);
  if (!(length > 0) || along == 0) return posA;
  return posA + (posB - posA) * (along / length);
}

void PlatformMovement::Move() {
  Object* part = childTransform.Get();
  if (!part || !begun_) return;
  const double now = engine().time().courseTime();
  bool towardB = true;
  (void)Along(Travelled(now), towardB);
  nextPos = towardB ? posB : posA;
  const Vec3 p = LocalAt(now);
  if (!(p == part->transform().localPosition())) part->transform().SetLocalPosition(p);
}

void PlatformMovement::ChangeDestination() {
  if (!begun_ || !(speed != 0)) return;
  const double now = engine().time().courseTime();
  bool towardB = true;
  const double travelled = Travelled(now);
  const double along = Along(travelled, towardB);
  const double length = Distance(posA, posB);
  const double first = length - kArrival, leg = length - 2.0 * kArrival;
  if (!std::isfinite(travelled) || !(first > 0) || !(leg > 0)) return;
  // The same place on the other heading: heading for posA at `along` lies first - along into
  // an even leg; heading for posB, along - kArrival into an odd one.
  const double turned = towardB ? first + (first - along) : first + leg + (along - kArrival);
  start_ = now - turned / static_cast<double>(speed);
  nextPos = towardB ? posA : posB;
}

}  // namespace sky
