#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/log.h"

namespace sky {

namespace {

// Box2D cannot work with empty shapes; this is about its own contact tolerance.
constexpr float kMinExtent = 0.01f;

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
  if (fixture_ && object().GetComponentInParent<RigidBody2D>() != attached_) Release();
  if (!fixture_) {
    Build();
  } else if (ownBody_) {
    Vec2 p = world_->SafePosition(object(), transform().position());
    ownBody_->SetTransform(b2Vec2(p.x, p.y), 0);
    ownBody_->SetEnabled(true);
  }
}

void Collider::OnDisable() {
  if (ownBody_) {
    ownBody_->SetEnabled(false);
  } else if (slot_ >= 0 || (attached_ && &attached_->object() != &object())) {
    // Box2D can switch off whole bodies only; a part of a shared or another object's body is removed.
    Release();
  }
}

void Collider::OnDestroy() {
  Release();
  if (world_) world_->ForgetRebuild(*this);
}

Vec2 Collider::CenterOn(const RigidBody2D& body) const {
  Vec3 mine = transform().position();
  Vec3 base = body.transform().position();
  return Vec2{offset.x * scale_.x, offset.y * scale_.y} + Vec2{mine.x - base.x, mine.y - base.y};
}

void Collider::Build() {
  if (fixture_ || !object().activeInHierarchy() || object().pendingDestroy()) return;
  if (!world_) world_ = &engine().Use<PhysicsWorld>();
  Engine& e = engine();

  Vec3 s = transform().lossyScale();
  scale_ = {s.x, s.y};
  b2FixtureDef def;
  def.isSensor = isTrigger;
  def.friction = SafeMaterial(e, object(), friction, 0.4f, "friction");
  def.density = SafeMaterial(e, object(), density, 1.0f, "density");
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);

  RigidBody2D* rb = object().GetComponentInParent<RigidBody2D>();
  if (b2Body* body = rb ? rb->EnsureBody() : nullptr) {
    center_ = CenterOn(*rb);
    fixture_ = AddShape(*body, def, center_, scale_);
    attached_ = rb;
    rb->colliders_.push_back(this);
    rb->UpdateMass();
    return;
  }
  Vec2 p = world_->SafePosition(object(), transform().position());
  Vec2 local = {offset.x * scale_.x, offset.y * scale_.y};
  if (!mover_) {
    // Shared bodies sit at the origin: the shape is placed in world coordinates.
    slot_ = world_->TakeStaticSlot();
    center_ = p + local;
    fixture_ = AddShape(*world_->StaticSlotBody(slot_), def, center_, scale_);
    return;
  }
  b2BodyDef bd;
  bd.type = b2_staticBody;
  bd.position.Set(p.x, p.y);
  bd.userData.pointer = reinterpret_cast<uintptr_t>(&object());
  ownBody_ = world_->world().CreateBody(&bd);
  center_ = local;
  fixture_ = AddShape(*ownBody_, def, center_, scale_);
}

void Collider::Release() {
  if (ownBody_) {
    world_->world().DestroyBody(ownBody_);
  } else if (fixture_ && slot_ >= 0) {
    world_->StaticSlotBody(slot_)->DestroyFixture(fixture_);
    world_->GiveStaticSlot(slot_);
  } else if (fixture_ && attached_) {
    attached_->body_->DestroyFixture(fixture_);
    auto& list = attached_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    attached_->UpdateMass();
  }
  ownBody_ = nullptr;
  fixture_ = nullptr;
  slot_ = -1;
  attached_ = nullptr;
}

void Collider::Rebuild(bool asMover) {
  std::vector<PhysicsWorld::Touch> touching;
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
    for (auto& t : touching) world_->CarryContact(t);
}

void Collider::BodyGone() {
  fixture_ = nullptr;
  attached_ = nullptr;
  world_->QueueRebuild(*this);
}

void Collider::PushFromTransform() {
  if (!fixture_) return;
  RigidBody2D* rb = object().GetComponentInParent<RigidBody2D>();
  if (rb != attached_) {
    Rebuild(false);
    return;
  }
  if (slot_ >= 0) {
    Vec2 p = world_->SafePosition(object(), transform().position());
    if (p + Vec2{offset.x * scale_.x, offset.y * scale_.y} != center_) Rebuild(true);
    return;
  }
  if (ownBody_) {
    Vec2 p = world_->SafePosition(object(), transform().position());
    b2Vec2 now = ownBody_->GetPosition();
    if (now.x != p.x || now.y != p.y) ownBody_->SetTransform(b2Vec2(p.x, p.y), 0);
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
  b2Body* body = attached_->body_;
  // Re-places the shape's bounds in the broad phase.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  attached_->UpdateMass();
}

}  // namespace sky
