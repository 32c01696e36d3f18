/*
 * Builds a scaled box fixture on the body it is given.
 */
#include "platform/physics/box_collider_2d.h"

#include <cmath>

#include <box2d/box2d.h>

namespace sky {

b2Fixture* BoxCollider2D::AddShape(b2Body& body, b2FixtureDef& def, Vec2 center, Vec2 scale) {
  // SetAsBox takes half extents; size 2 at a mirrored scale of -1.5 gives 1.5.
  float hx = SafeExtent(size.x * std::fabs(scale.x), "size") / 2;
  float hy = SafeExtent(size.y * std::fabs(scale.y), "size") / 2;
  b2PolygonShape box;
  box.SetAsBox(hx, hy, b2Vec2(center.x, center.y), 0);
  def.shape = &box;
  return body.CreateFixture(&def);
}

namespace {
const Registration<BoxCollider2D> kBoxCollider2DRegistration("BoxCollider2D");
}

}  // namespace sky
