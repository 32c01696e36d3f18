// Collision: what a solid contact tells each of its two sides.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace sky {

class RigidBody2D;

struct Collision {
  Collider& collider;       // this side's collider
  Collider& otherCollider;  // the collider it touched
  // Unit length, pointing from this side towards the other. Zero when a contact ends after
  // its shapes had already drawn apart.
  Vec2 normal;

  // The object of the collider touched (tags are read here, as for overlaps).
  Object& other() const { return otherCollider.object(); }
  // The body the other collider is part of; nullptr when the other collider is static.
  RigidBody2D* otherBody() const { return otherCollider.attachedBody(); }
};

}  // namespace sky
