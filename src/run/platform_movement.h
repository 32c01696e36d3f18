// PlatformMovement: a part of a platform that shuttles between two local points.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

class PlatformMovement : public Component {
 public:
  // How close to an end counts as arriving there.
  static constexpr float kArrival = 0.1f;

  // Local positions, relative to the moving part's parent.
  Vec3 posA;
  Vec3 posB;
  Vec3 nextPos;
  float speed = 1;
  // The moving part, and the marker whose local position is the far end.
  Ref<Object> childTransform;
  Ref<Object> transformB;

  void OnBegin() override;
  void OnFrame() override;
  void Move();
  void ChangeDestination();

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
};

}  // namespace sky
