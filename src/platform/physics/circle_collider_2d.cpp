/*
 * Builds a scaled circle fixture on the body it is given.
 */
#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

namespace sky {

b2Fixture* CircleCollider2D::AddShape(b2Body& body, b2FixtureDef& def, Vec2 center, Vec2 scale) {
  b2CircleShape circle;
  circle.m_p.Set(center.x, center.y);
  // A circle cannot stretch, so radius 0.5 at scale (2, -3) becomes 1.5.
  circle.m_radius = SafeExtent(radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), "radius");
  def.shape = &circle;
  return body.CreateFixture(&def);
}

namespace {
const Registration<CircleCollider2D> kCircleCollider2DRegistration("CircleCollider2D");
}

}  // namespace sky
