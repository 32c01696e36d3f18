// PlatformMovement: a part of a platform that shuttles between two local points.
//
// The part's place is a function of the running time since the platform began: it leaves
// posA for posB at `speed` units a second, turns back a tenth of a unit (kArrival) short of
// posB, and from then on shuttles between a tenth short of either end. A platform that was not
// walked for a while (far from everything) is put where it would have been, exactly, by one
// call of Move.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

class PlatformMovement : public Component {
 public:
  // How short of an end the part turns back.
  static constexpr float kArrival = 0.1f;

  // Local positions, relative to the moving part's parent.
  Vec3 posA;
  Vec3 posB;
  Vec3 nextPos;  // the end the part is heading for
  float speed = 1;
  // The moving part, and the marker whose local position is the far end.
  Ref<Object> childTransform;
  Ref<Object> transformB;

  void OnBegin() override;
  void OnFrame() override;
  void OnWake() override { Move(); }
  // Puts the part where it is at the current running time.
  void Move();
  // Turns the part round where it is.
  void ChangeDestination();

  // The part's local position at a running time (posA before the platform began).
  Vec3 LocalAt(double time) const;

  static void Describe(Binder<PlatformMovement>& b) {
    b.Field("posA", &PlatformMovement::posA)
        .Field("posB", &PlatformMovement::posB)
        .Field("nextPos", &PlatformMovement::nextPos)
        .Field("speed", &PlatformMovement::speed)
        .Field("childTransform", &PlatformMovement::childTransform)
        .Field("transformB", &PlatformMovement::transformB)
        .Operation("Move", &PlatformMovement::Move)
        .Operation("ChangeDestination", &PlatformMovement::ChangeDestination);
  }

 private:
  // How far along the line from posA the part is after travelling `travelled`, and whether it
  // is heading for posB then.
  float Along(double travelled, bool& towardB) const;
  // The distance travelled at a running time.
  double Travelled(double time) const;

  bool begun_ = false;
  double start_ = 0;  // the running time at which the part was at posA, setting off
};

}  // namespace sky
