#include "platform/physics/collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/log.h"

namespace sky {

namespace {

using In = PhysicsInternal;

// Box2D cannot work with empty shapes; this is about its own contact tolerance.
constexpr float kMinExtent = 0.01f;

// Box2D's padding of a broad-phase box, and when it re-pads a box that grew too loose
// (b2DynamicTree::MoveProxy).
BroadBox Padded(const BroadBox& b) {
  const Vec2 r{b2_aabbExtension, b2_aabbExtension};
  return {b.lower - r, b.upper + r};
}

bool Contains(const BroadBox& outer, const BroadBox& inner) {
  return outer.lower.x <= inner.lower.x && outer.lower.y <= inner.lower.y && inner.upper.x <= outer.upper.x &&
         inner.upper.y <= outer.upper.y;
}

bool KeepsBox(const BroadBox& held, const BroadBox& box) {
  const BroadBox fat = Padded(box);
  const Vec2 r4{4.0f * b2_aabbExtension, 4.0f * b2_aabbExtension};
  return Contains(held, box) && Contains({fat.lower - r4, fat.upper + r4}, held);
}

float SafeMaterial(Engine& engine, const Object& object, float value, float fallback, const char* field) {
  if (std::isfinite(value) && value >= 0) return value;
  engine.log().Write("collider on '" + object.name() + "': " + field + " must be 0 or more; using " +
                     std::to_string(fallback));
  return fallback;
}

}  // namespace

float Collider::SafeExtent(float value, const char* field) const {
  if (std::isfinite(value) && value >= kMinExtent) return value;
  if (!(std::isfinite(value) && value > 0))
    engine().log().Write("collider on '" + object().name() + "': " + field +
                         " must be a positive number; using a tiny shape");
  return kMinExtent;
}

void Collider::OnEnable() {
  if (!world_) world_ = &engine().Use<PhysicsWorld>();
  // While inactive the object may have been moved under another body. (Switched off, it
  // touches nothing, so there are no contacts to carry.)
  if (fixture_ && NearestBody() != attached_) Release();
  if (!fixture_) {
    Build();
  } else if (ownBody_) {
    assert(!bodyOn_);
    Vec2 p = In::SafePosition(*world_, object(), transform().position());
    ownBody_->SetTransform(b2Vec2(p.x, p.y), 0);
    ownBody_->SetEnabled(true);
    OwnBodyBuilt(p);
  }
}

void Collider::OnWake() {
  Build();  // a tool's catch-up of a resting object builds nothing: it still rests
}

void Collider::OnDisable() {
  if (ownBody_) {
    ownBody_->SetEnabled(false);
    bodyOn_ = false;
    In::Unlag(*world_, *this);
  } else if (slot_ >= 0 || (attached_ && &attached_->object() != &object())) {
    // Box2D can switch off whole bodies only; a part of a shared or another object's body is removed.
    Release();
  }
}

void Collider::OnDestroy() {
  Release();
  if (world_) In::ForgetRebuild(*world_, *this);
}

Vec2 Collider::CenterOn(const RigidBody2D& body) const {
  Vec3 mine = transform().position();
  Vec3 base = body.transform().position();
  return Vec2{offset.x * scale_.x, offset.y * scale_.y} + Vec2{mine.x - base.x, mine.y - base.y};
}

void Collider::Build() {
  if (fixture_ || !object().activeInHierarchy() || object().pendingDestroy() || object().dormant()) return;
  if (!world_) world_ = &engine().Use<PhysicsWorld>();
  Engine& e = engine();

  Vec3 s = transform().lossyScale();
  scale_ = {s.x, s.y};
  b2FixtureDef def;
  def.isSensor = isTrigger;
  def.friction = SafeMaterial(e, object(), friction, 0.4f, "friction");
  def.density = SafeMaterial(e, object(), density, 1.0f, "density");
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);

  RigidBody2D* rb = NearestBody();
  if (b2Body* body = rb ? In::EnsureBody(*rb) : nullptr) {
    center_ = CenterOn(*rb);
    fixture_ = AddShape(*body, def, center_, scale_);
    attached_ = rb;
    In::Parts(*rb).push_back(this);
    In::UpdateMass(*rb);
    return;
  }
  Vec2 p = In::SafePosition(*world_, object(), transform().position());
  Vec2 local = {offset.x * scale_.x, offset.y * scale_.y};
  if (!mover_) {
    // Shared bodies sit at the origin: the shape is placed in world coordinates.
    slot_ = In::TakeStaticSlot(*world_);
    center_ = p + local;
    fixture_ = AddShape(*In::StaticSlotBody(*world_, slot_), def, center_, scale_);
    return;
  }
  b2BodyDef bd;
  bd.type = b2_staticBody;
  bd.position.Set(p.x, p.y);
  bd.userData.pointer = reinterpret_cast<uintptr_t>(&object());
  ownBody_ = world_->world().CreateBody(&bd);
  center_ = local;
  fixture_ = AddShape(*ownBody_, def, center_, scale_);
  const b2Shape* shape = fixture_->GetShape();
  shapeSkin_ = shape->m_radius;
  if (shape->GetType() == b2Shape::e_circle) {
    const b2Vec2 c = static_cast<const b2CircleShape*>(shape)->m_p;
    shapeMin_ = shapeMax_ = {c.x, c.y};
  } else {
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    shapeMin_ = shapeMax_ = {poly->m_vertices[0].x, poly->m_vertices[0].y};
    for (int32 i = 1; i < poly->m_count; ++i) {
      shapeMin_ = {std::min(shapeMin_.x, poly->m_vertices[i].x), std::min(shapeMin_.y, poly->m_vertices[i].y)};
      shapeMax_ = {std::max(shapeMax_.x, poly->m_vertices[i].x), std::max(shapeMax_.y, poly->m_vertices[i].y)};
    }
  }
  OwnBodyBuilt(p);
}

void Collider::OwnBodyBuilt(Vec2 p) {
  // Box2D has just made the broad-phase entry of the shape with the body at p.
  placed_ = p;
  bodyOn_ = true;
  fat_ = Padded(ShapeBoxAt(p));
  In::Unlag(*world_, *this);
}

BroadBox Collider::ShapeBoxAt(Vec2 p) const {
  // Box2D rotates each point by an angle of 0 (cos 1, sin 0: exact) and adds the position,
  // then takes the extremes and adds the skin; rounding keeps order, so the extremes of the
  // shifted points are the shifted extremes.
  BroadBox box{{(p.x + shapeMin_.x) - shapeSkin_, (p.y + shapeMin_.y) - shapeSkin_},
               {(p.x + shapeMax_.x) + shapeSkin_, (p.y + shapeMax_.y) + shapeSkin_}};
#ifndef NDEBUG
  b2AABB exact;
  fixture_->GetShape()->ComputeAABB(&exact, b2Transform(b2Vec2(p.x, p.y), b2Rot(0)), 0);
  assert(exact.lowerBound.x == box.lower.x && exact.lowerBound.y == box.lower.y &&
         exact.upperBound.x == box.upper.x && exact.upperBound.y == box.upper.y);
#endif
  return box;
}

void Collider::SetOwnBodyPosition(Vec2 p) { ownBody_->SetTransform(b2Vec2(p.x, p.y), 0); }

void Collider::PlaceOwnBody(Vec2 p) {
  placed_ = p;
  // A switched-off body has no broad-phase entry (those of doomed objects are switched off).
  if (!bodyOn_ || object().pendingDestroy()) {
    SetOwnBodyPosition(p);
    return;
  }
  // The padded box Box2D will hold once told: the one it has while the shape stays inside,
  // or a new one around the shape.
  const BroadBox box = ShapeBoxAt(p);
  const BroadBox told = KeepsBox(fat_, box) ? fat_ : Padded(box);
  if (world_->settings().deferFarMoves) {
    In::Lag(*world_, *this, told);
    return;
  }
  SetOwnBodyPosition(p);
  fat_ = told;
  In::Unlag(*world_, *this);
}

void Collider::Release() {
  if (ownBody_) {
    In::Unlag(*world_, *this);
    world_->world().DestroyBody(ownBody_);
  } else if (fixture_ && slot_ >= 0) {
    In::StaticSlotBody(*world_, slot_)->DestroyFixture(fixture_);
    In::GiveStaticSlot(*world_, slot_);
  } else if (fixture_ && attached_) {
    attached_->body()->DestroyFixture(fixture_);
    auto& list = In::Parts(*attached_);
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    In::UpdateMass(*attached_);
  }
  ownBody_ = nullptr;
  bodyOn_ = false;
  fixture_ = nullptr;
  slot_ = -1;
  attached_ = nullptr;
}

void Collider::Rebuild(bool asMover) {
  std::vector<In::Touch> touching;
  if (fixture_) {
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      if (!c->IsTouching() || (c->GetFixtureA() != fixture_ && c->GetFixtureB() != fixture_)) continue;
      b2Fixture* other = c->GetFixtureA() == fixture_ ? c->GetFixtureB() : c->GetFixtureA();
      auto* partner = reinterpret_cast<Collider*>(other->GetUserData().pointer);
      bool overlap = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
      touching.push_back({this, partner, life(), partner->life(), overlap});
    }
  }
  Release();
  mover_ = mover_ || asMover;
  Build();
  if (fixture_)
    for (auto& t : touching) In::CarryContact(*world_, t);
}

void Collider::BodyGone() {
  fixture_ = nullptr;
  attached_ = nullptr;
  In::QueueRebuild(*world_, *this);
}

RigidBody2D* Collider::NearestBody() {
  if (nearestLineage_ != object().lineage()) {
    nearest_ = object().GetComponentInParent<RigidBody2D>();
    nearestLineage_ = object().lineage();
  }
  return nearest_;
}

void Collider::PushFromTransform() {
  if (!fixture_) return;
  RigidBody2D* rb = NearestBody();
  if (rb != attached_) {
    Rebuild(false);
    return;
  }
  if (slot_ >= 0) {
    Vec2 p = In::SafePosition(*world_, object(), transform().position());
    if (p + Vec2{offset.x * scale_.x, offset.y * scale_.y} != center_) Rebuild(true);
    return;
  }
  if (ownBody_) {
    Vec2 p = In::SafePosition(*world_, object(), transform().position());
    if (!(p == placed_)) PlaceOwnBody(p);
    return;
  }
  if (&attached_->object() == &object()) return;
  // A part of an ancestor's body whose object moved relative to that ancestor.
  Vec2 center = CenterOn(*attached_);
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || center == center_) return;
  MoveShape(center - center_);
  center_ = center;
}

void Collider::MoveShape(Vec2 delta) {
  // Shifting the shape in place keeps its contacts: a rebuild would report them again.
  b2Shape* shape = fixture_->GetShape();
  b2Vec2 d(delta.x, delta.y);
  if (shape->GetType() == b2Shape::e_circle) {
    static_cast<b2CircleShape*>(shape)->m_p += d;
  } else if (shape->GetType() == b2Shape::e_polygon) {
    auto* poly = static_cast<b2PolygonShape*>(shape);
    for (int32 i = 0; i < poly->m_count; ++i) poly->m_vertices[i] += d;
    poly->m_centroid += d;
  }
  b2Body* body = attached_->body();
  // Re-places the shape's bounds in the broad phase.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  In::UpdateMass(*attached_);
}

}  // namespace sky
