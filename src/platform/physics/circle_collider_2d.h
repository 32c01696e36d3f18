// CircleCollider2D: a circle of `radius` world units (times the larger of the object's two
// scales), centred on the object's position plus `offset`.
#pragma once

#include "platform/content/binder.h"
#include "platform/physics/collider.h"

namespace sky {

class CircleCollider2D : public Collider {
 public:
  float radius = 0.5f;

  static void Describe(Binder<CircleCollider2D>& b) {
    DescribeCollider(b);
    b.Field("radius", &CircleCollider2D::radius);
  }

 protected:
  b2Fixture* AddShape(b2Body& body, b2FixtureDef& def, Vec2 center, Vec2 scale) override;
};

}  // namespace sky
