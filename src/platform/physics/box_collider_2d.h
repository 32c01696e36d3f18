// BoxCollider2D: an upright rectangle of `size` world units (times the object's scale),
// centred on the object's position plus `offset`.
#pragma once

#include "platform/content/binder.h"
#include "platform/physics/collider.h"

namespace sky {

class BoxCollider2D : public Collider {
 public:
  Vec2 size{1, 1};

  static void Describe(Binder<BoxCollider2D>& b) {
    DescribeCollider(b);
    b.Field("size", &BoxCollider2D::size);
  }

 protected:
  b2Fixture* AddShape(b2Body& body, b2FixtureDef& def, Vec2 center, Vec2 scale) override;
};

}  // namespace sky
