// Collider: the shape of an object for physics; BoxCollider2D and CircleCollider2D are the
// shapes. A collider joins the body of the nearest RigidBody2D on its object or an ancestor,
// placed at its offset plus its object's position relative to that body's object, and follows
// that body. Without one it is static: it stays where its object is and follows every move game
// code makes. (Static colliders that never moved share Box2D bodies, so a course of thousands of
// still platforms costs a step almost nothing; the first move gives a collider a body of its own.
// Contacts carry over such changes: a change of body never repeats a begin nor loses an end.)
//
// A trigger (isTrigger) is an area: things pass through it and it reports overlaps
// (OnOverlapBegin); a solid collider blocks and reports contacts (OnContactBegin / End).
// Sizes and the offset are scaled by the object's scale as it is when the collider is built
// (first activation, or a change of the body it belongs to).
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace sky {

class PhysicsWorld;
class RigidBody2D;

// An axis-aligned box in world units, as Box2D's broad phase keeps them.
struct BroadBox {
  Vec2 lower;
  Vec2 upper;
  bool Overlaps(const BroadBox& o) const {
    return !(o.lower.x > upper.x || o.lower.y > upper.y || lower.x > o.upper.x || lower.y > o.upper.y);
  }
};

class Collider : public Component {
 public:
  Vec2 offset{};
  bool isTrigger = false;
  float friction = 0.4f;
  float density = 1;

  // The body this collider is part of; nullptr for a static collider (and while its object is
  // inactive).
  RigidBody2D* attachedBody() const { return attached_; }
  b2Fixture* fixture() const { return fixture_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformMoved() override { PushFromTransform(); }

 protected:
  template <class T>
  static void DescribeCollider(Binder<T>& b) {
    b.template Field<Vec2>("offset", &Collider::offset)
        .template Field<bool>("isTrigger", &Collider::isTrigger)
        .template Field<float>("friction", &Collider::friction)
        .template Field<float>("density", &Collider::density);
  }

  // Adds this shape to `body`, centred at `center` (body space), sized with `scale`.
  virtual b2Fixture* AddShape(b2Body& body, b2FixtureDef& def, Vec2 center, Vec2 scale) = 0;
  // A positive, finite extent for Box2D; a bad one is logged and replaced by a small one.
  float SafeExtent(float value, const char* field) const;

 private:
  // What the other two physics classes may call: physics_internal.h.
  friend class PhysicsInternal;

  void Build();
  void Release();
  // Release and Build, carrying the contacts that touch now over to the new fixture.
  void Rebuild(bool asMover);
  // Called for a moved subtree: follows the move, or rebuilds when the body it belongs to changed.
  void PushFromTransform();
  // The body this collider was part of has gone; it is rebuilt before the next step.
  void BodyGone();
  Vec2 CenterOn(const RigidBody2D& body) const;
  // A moved static collider's own body. Box2D is told of the move at once when the move takes
  // the shape out of its padded broad-phase box (so the broad phase changes exactly as it
  // always would); otherwise only once a dynamic body could reach it (PhysicsWorld::CatchUp).
  void PlaceOwnBody(Vec2 p);
  void SetOwnBodyPosition(Vec2 p);
  // Box2D's box of the shape with its body at p, worked out the way Box2D does: for a body
  // that only translates its sums are the same float operations.
  BroadBox ShapeBoxAt(Vec2 p) const;
  void OwnBodyBuilt(Vec2 p);
  // The nearest RigidBody2D on the object or an ancestor, looked up again only when the
  // object's lineage changed.
  RigidBody2D* NearestBody();
  void MoveShape(Vec2 delta);

  PhysicsWorld* world_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;       // a static collider that has moved
  int slot_ = -1;                    // a static collider on a shared body
  RigidBody2D* attached_ = nullptr;  // part of a RigidBody2D's body
  bool mover_ = false;               // moved by game code once: keeps a body of its own
  Vec2 center_{};  // where the shape sits on its body now
  Vec2 scale_{1, 1};
  RigidBody2D* nearest_ = nullptr;
  uint64_t nearestLineage_ = ~uint64_t{0};
  // Own body only:
  Vec2 placed_{};           // where game code last put it; Box2D may lag behind while far
  Vec2 shapeMin_{};         // the shape's extremes on its body, and its skin (Box2D's radius)
  Vec2 shapeMax_{};
  float shapeSkin_ = 0;
  BroadBox fat_{};          // the padded box Box2D's broad phase holds for the shape
  int lagSlot_ = -1;        // in the world's list of bodies that lag behind
  bool bodyOn_ = false;     // the own body is switched on
};

}  // namespace sky
