// PhysicsInternal: what PhysicsWorld, Collider and RigidBody2D ask of each other. Each of the
// three names this class as its only friend, so this list is the whole of what passes between
// them; nothing else reaches their insides. Included by the three sources only.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"

class b2Body;

namespace sky {

class Object;

class PhysicsInternal {
 public:
  // The world, for colliders and bodies.
  using Touch = PhysicsWorld::Touch;
  static Vec2 SafePosition(PhysicsWorld& w, const Object& o, Vec3 p) { return w.SafePosition(o, p); }
  static void Lag(PhysicsWorld& w, Collider& c, const BroadBox& told) { w.Lag(c, told); }
  static void Unlag(PhysicsWorld& w, Collider& c) { w.Unlag(c); }
  static void AddMover(PhysicsWorld& w, RigidBody2D& rb) { w.AddMover(rb); }
  static void RemoveMover(PhysicsWorld& w, RigidBody2D& rb) { w.RemoveMover(rb); }
  static void QueueRebuild(PhysicsWorld& w, Collider& c) { w.QueueRebuild(c); }
  static void ForgetRebuild(PhysicsWorld& w, Collider& c) { w.ForgetRebuild(c); }
  static int TakeStaticSlot(PhysicsWorld& w) { return w.TakeStaticSlot(); }
  static b2Body* StaticSlotBody(PhysicsWorld& w, int slot) { return w.StaticSlotBody(slot); }
  static void GiveStaticSlot(PhysicsWorld& w, int slot) { w.GiveStaticSlot(slot); }
  static void CarryContact(PhysicsWorld& w, const Touch& t) { w.CarryContact(t); }

  // Colliders, for the world and bodies.
  static void Build(Collider& c) { c.Build(); }
  static void Release(Collider& c) { c.Release(); }
  static void Rebuild(Collider& c, bool asMover) { c.Rebuild(asMover); }
  static void BodyGone(Collider& c) { c.BodyGone(); }
  static b2Body* OwnBody(const Collider& c) { return c.ownBody_; }
  // A lagging collider's own body is told where game code last put it; Box2D's broad phase
  // then holds `told`.
  static void CatchUpOwnBody(Collider& c, const BroadBox& told) {
    c.SetOwnBodyPosition(c.placed_);
    c.fat_ = told;
  }
  // The collider's place in the world's list of lagging bodies (-1: not in it).
  static int& LagSlot(Collider& c) { return c.lagSlot_; }
  static const BroadBox& FatBox(const Collider& c) { return c.fat_; }

  // Bodies, for the world and colliders.
  static b2Body* EnsureBody(RigidBody2D& rb) { return rb.EnsureBody(); }
  static std::vector<Collider*>& Parts(RigidBody2D& rb) { return rb.colliders_; }
  static void UpdateMass(RigidBody2D& rb) { rb.UpdateMass(); }
  static void PullToTransform(RigidBody2D& rb) { rb.PullToTransform(); }
};

}  // namespace sky
