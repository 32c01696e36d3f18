// RigidBody2D: gives its object a Box2D body. Colliders on the object and on its descendants
// (down to the next object with a body of its own) become parts of this body.
//
// The fields are read when the body is made, the first time the object is active in the world.
// An object built in code gets its fields set while it is still inactive, then is activated.
#pragma once

#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/body_type.h"

class b2Body;

namespace sky {

class PhysicsWorld;
class Collider;

class RigidBody2D : public Component {
 public:
  BodyType bodyType = BodyType::kDynamic;
  float gravityScale = 1;
  // Transforms carry no rotation, so bodies never turn; the field is accepted and ignored.
  bool fixedRotation = true;
  float linearDamping = 0;
  // Above 0: the body's mass, whatever its colliders' densities say. 0: from the densities.
  float mass = 0;

  // World units per second. Static bodies never move and keep a zero velocity.
  Vec2 velocity() const;
  // Replaces the current velocity (before the body exists it is kept for its first step).
  void SetVelocity(Vec2 velocity);
  bool isDynamic() const { return bodyType == BodyType::kDynamic; }

  // The Box2D body, once made (platform code, tests and benchmarks).
  b2Body* body() const { return body_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformMoved() override { PushFromTransform(); }

  static void Describe(Binder<RigidBody2D>& b) {
    b.Field("bodyType", &RigidBody2D::bodyType)
        .Field("gravityScale", &RigidBody2D::gravityScale)
        .Field("fixedRotation", &RigidBody2D::fixedRotation)
        .Field("linearDamping", &RigidBody2D::linearDamping)
        .Field("mass", &RigidBody2D::mass);
  }

 private:
  // What the other two physics classes may call: physics_internal.h.
  friend class PhysicsInternal;

  b2Body* EnsureBody();
  // Takes over colliders below that were built before this body existed.
  void AdoptColliders();
  void PushFromTransform();
  void PullToTransform();
  void UpdateMass();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  Vec2 pendingVelocity_{};
  std::vector<Collider*> colliders_;
};

}  // namespace sky
