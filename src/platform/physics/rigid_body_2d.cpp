/*
 * Ties a Box2D body to its object's transform for as long as the component lives. The body is made
 * on demand while the object is active, switched off and on with it, and freed on destruction.
 * Game moves enter through PushFromTransform, and PhysicsWorld brings step results back through
 * PullToTransform. Until the body exists, a set velocity waits in pendingVelocity_.
 */
#include "platform/physics/rigid_body_2d.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/services/log.h"

namespace sky {

using In = PhysicsInternal;

namespace {

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::kDynamic: return b2_dynamicBody;
    case BodyType::kKinematic: return b2_kinematicBody;
    case BodyType::kStatic: return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Vec2 RigidBody2D::velocity() const {
  // A velocity stored for a static body is hidden here, and EnsureBody later drops it.
  if (!body_) return bodyType == BodyType::kStatic ? Vec2{} : pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vec2 v) {
  if (!Finite(v)) {
    engine().log().Write("RigidBody2D on '" + object().name() + "': ignored a velocity that is not a number");
    return;
  }
  if (body_)
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
  else
    pendingVelocity_ = v;
}

void RigidBody2D::OnEnable() {
  if (!world_) world_ = &engine().Use<PhysicsWorld>();
  if (!body_) {
    EnsureBody();
  } else {
    // Place before enabling: Box2D enters the shapes into its broad phase at the body's current
    // position, and the transform may have moved meanwhile.
    PushFromTransform();
    body_->SetEnabled(true);
  }
  AdoptColliders();
}

void RigidBody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

void RigidBody2D::OnDestroy() {
  if (!body_) return;
  // Box2D frees the fixtures with the body; colliders of objects that stay are rebuilt.
  for (Collider* c : colliders_) In::BodyGone(*c);
  colliders_.clear();
  // Must come before body_ is cleared, since PhysicsWorld::PullBack uses the body of every listed
  // mover without a null check.
  In::RemoveMover(*world_, *this);
  world_->world().DestroyBody(body_);
  body_ = nullptr;
}

// Returns null while the object is inactive or being destroyed. Bad field values are corrected in
// the fields themselves.
b2Body* RigidBody2D::EnsureBody() {
  if (body_) return body_;
  if (!object().activeInHierarchy() || object().pendingDestroy()) return nullptr;
  if (!world_) world_ = &engine().Use<PhysicsWorld>();
  Log& log = engine().log();
  const std::string who = "RigidBody2D on '" + object().name() + "': ";
  if (!std::isfinite(gravityScale)) {
    log.Write(who + "gravityScale must be a number; using 1");
    gravityScale = 1;
  }
  if (!std::isfinite(linearDamping) || linearDamping < 0) {
    log.Write(who + "linearDamping must be 0 or more; using 0");
    linearDamping = 0;
  }
  if (!std::isfinite(mass) || mass < 0) {
    log.Write(who + "mass must be 0 or more; using the mass from density");
    mass = 0;
  }

  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  Vec2 p = In::SafePosition(*world_, object(), transform().position());
  def.position.Set(p.x, p.y);
  def.fixedRotation = true;
  def.gravityScale = gravityScale;
  def.linearDamping = linearDamping;
  // SwitchOffDoomed reads this owner back to find bodies whose objects are going.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&object());
  if (bodyType != BodyType::kStatic) def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
  body_ = world_->world().CreateBody(&def);
  pendingVelocity_ = {};
  if (bodyType != BodyType::kStatic) In::AddMover(*world_, *this);
  UpdateMass();
  return body_;
}

// Walks down from this object with an explicit stack, stopping at objects with their own body.
// With A (body) > B > C (body) > D, A takes B's colliders but not C's or D's.
void RigidBody2D::AdoptColliders() {
  std::vector<Object*> stack{&object()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || !collider->fixture() || collider->attachedBody() == this) continue;
      if (o->GetComponentInParent<RigidBody2D>() != this) continue;
      In::Rebuild(*collider, false);
    }
    // Below another body, colliders belong to that one.
    for (Transform* t : o->transform().children())
      if (!t->object().GetComponent<RigidBody2D>()) stack.push_back(&t->object());
  }
}

void RigidBody2D::PushFromTransform() {
  if (!body_) return;
  Vec2 p = In::SafePosition(*world_, object(), transform().position());
  b2Vec2 now = body_->GetPosition();
  if (now.x != p.x || now.y != p.y) body_->SetTransform(b2Vec2(p.x, p.y), 0);
}

// The quiet write keeps a step's result from returning as a game move; z is left as it was.
void RigidBody2D::PullToTransform() {
  b2Vec2 p = body_->GetPosition();
  Vec3 now = transform().position();
  if (now.x != p.x || now.y != p.y) transform().SetPositionQuiet({p.x, p.y, now.z});
}

void RigidBody2D::UpdateMass() {
  if (!body_ || bodyType != BodyType::kDynamic) return;
  // Recomputing first gives the centre of mass from the densities, which the override keeps:
  // shapes weighing 3 and 5 with mass = 2 give a body of 2 balanced at the same point.
  body_->ResetMassData();
  if (mass > 0) {
    b2MassData data;
    body_->GetMassData(&data);
    data.mass = mass;
    // Rotation is fixed, so no inertia is needed.
    data.I = 0;
    body_->SetMassData(&data);
  }
}

namespace {
const Registration<RigidBody2D> kRigidBody2DRegistration("RigidBody2D");
}

}  // namespace sky
