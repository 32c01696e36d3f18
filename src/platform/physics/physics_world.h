// PhysicsWorld: the engine's Box2D world. Created by the first body or collider that needs it
// (engine.Use<PhysicsWorld>()); the engine calls Simulate once per frame.
//
// Time. Frame time is gathered and spent in fixed steps of `fixedStep` seconds. A frame runs at
// most `maxStepsPerFrame` steps and drops whatever time is left beyond them, so one very long
// frame (a 10 s hitch with the defaults: 8 steps, the rest dropped) slows the game down for a
// moment instead of stalling it with hundreds of catch-up steps. Nothing falls through a platform
// either way: each step is a normal step.
//
// Settings come from the project settings, all optional:
//   "physics": {"gravity": [0, -9.81], "fixedStep": 0.016667, "maxStepsPerFrame": 8,
//               "deferFarMoves": true, "restFarObjects": true}
// A bad value is logged and its default used. fixedStep must lie in [0.001, 0.1] and
// maxStepsPerFrame in [1, 64].
//
// One step:
//   1. bodies of objects marked for destruction are switched off (they take part in no further
//      step, even within the same frame);
//   2. transforms moved by game code since the last step are pushed into their bodies: each
//      moved object's whole subtree, since children move with their parents. A static
//      collider's own body is placed in Box2D only once a dynamic body comes within reach (see
//      CatchUp): far from every dynamic body its position is read by nothing. Bodies come
//      within reach in another order than they moved, so Box2D may pair shapes in another
//      order than the plain way, which can move results in their last bits;
//   3. Box2D steps;
//   4. dynamic and kinematic bodies are written back to their transforms without flagging a
//      move (a child keeps its position relative to a parent that moves);
//   5. the contacts that began or ended during the step are dispatched to components.
//
// Box2D makes contacts (trigger overlaps included) only when at least one of the two bodies is
// dynamic: two static or kinematic bodies never report anything, however they overlap. A trigger
// that game code moves around and that must notice static things gets a dynamic body with
// gravityScale 0; its transform writes still place it every step.
//
// Dispatch. A contact where either collider is a trigger is an overlap: when it begins, every
// component of each side's object gets OnOverlapBegin(the other side's collider). A solid
// contact gives OnContactBegin / OnContactEnd(Collision&) to each side. A side's objects are the
// collider's own object and, when the collider joined an ancestor's body, that body's object too.
// Events go only to active objects that still exist; an object destroyed by an earlier handler
// of the same batch still gets the rest of that batch. Contacts that vanish because a body was
// switched off or removed (deactivation, destruction, scene change) end without an event.
// Sleeping is off: resting bodies keep noticing things that game code moves into them.
//
// Resting far objects. Before the steps of each frame the rest grid (RestGrid) is given the
// spans that must stay awake: the main camera's view on the current screen widened by half a
// view on each side, and kBodyWakeReach around every dynamic body. Objects made at run time beyond them rest and take
// their shapes out of Box2D, so a long course costs a step no more than a short one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/rest_grid.h"
#include "platform/physics/collider.h"

class b2World;
class b2Body;

namespace sky {

class Engine;
class Object;
class Log;
class RigidBody2D;

class PhysicsWorld : public EngineSystem {
 public:
  struct Settings {
    Vec2 gravity{0, -9.81f};
    double fixedStep = 1.0 / 60;
    int maxStepsPerFrame = 8;
    // Far moved static bodies are placed in Box2D only when it matters (step 2 below); false
    // places every one at every step, the plain way.
    bool deferFarMoves = true;
    // Objects made at run time rest while far from the camera and every dynamic body (see
    // RestGrid); the spans are given at the start of each frame, before the steps.
    bool restFarObjects = true;
  };

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Simulate(Engine& engine, double dt) override;
  // Turns resting on or off (off wakes everything at once); for comparisons.
  void SetRestFarObjects(bool on);
  // The reach around a dynamic body, and the share of a view added on each side of the camera's.
  static constexpr float kBodyWakeReach = 12;
  static constexpr float kViewWakeShare = 0.5f;

  const Settings& settings() const { return settings_; }
  // Steps run by the last Simulate call, and in all.
  int stepsLastFrame() const { return stepsLastFrame_; }
  uint64_t stepCount() const { return stepCount_; }
  // Moved static bodies whose place Box2D has not been told yet.
  size_t laggingCount() const { return lagging_.size(); }
  b2World& world() { return *world_; }

  // The settings found under "physics" in the project settings (logging every bad value).
  static Settings ReadSettings(const nlohmann::json& projectSettings, Log& log);

 private:
  // What the other two physics classes may call: physics_internal.h.
  friend class PhysicsInternal;
  class Listener;
  struct Pending;
  // A contact that touched when one of its colliders was rebuilt.
  struct Touch {
    Collider* a;
    Collider* b;
    std::shared_ptr<const LifeToken> lifeA;
    std::shared_ptr<const LifeToken> lifeB;
    bool overlap;
  };
  struct StaticBucket {
    b2Body* body;
    int used;
  };

  void Step(Engine& engine);
  void UpdateRest(Engine& engine);
  void RebuildOrphans();
  void SwitchOffDoomed();
  void PushMoved(Engine& engine);
  void CatchUp();
  void PullBack();
  void SettleCarried();
  void Dispatch();

  // Called by the components.
  // A moved static collider whose own body Box2D has not been told of yet (`told`: the
  // padded box Box2D will hold once it is); and no longer so.
  void Lag(Collider& collider, const BroadBox& told);
  void Unlag(Collider& collider);
  void AddMover(RigidBody2D& body);
  void RemoveMover(RigidBody2D& body);
  void QueueRebuild(Collider& collider);
  void ForgetRebuild(Collider& collider);
  // Static colliders that never moved are packed onto shared bodies, a few dozen to a body:
  // Box2D walks every body each step, so one body per still platform would make the step
  // cost grow with the length of the course.
  int TakeStaticSlot();
  b2Body* StaticSlotBody(int slot) { return buckets_[static_cast<size_t>(slot)].body; }
  void GiveStaticSlot(int slot);
  // The rebuilt collider's new contact will begin at the next step: that begin is not
  // reported again, and if it does not come the contact has ended.
  void CarryContact(const Touch& touch);
  bool TakeCarried(const Collider* a, const Collider* b);
  // A body position for a transform position; a non-finite one is logged and becomes 0.
  Vec2 SafePosition(const Object& object, Vec3 position);

  Engine& engine_;
  Settings settings_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Pending> pending_;
  std::vector<RigidBody2D*> movers_;  // dynamic and kinematic bodies, written back after a step
  std::vector<std::pair<Collider*, std::shared_ptr<const LifeToken>>> orphans_;
  std::vector<StaticBucket> buckets_;
  std::vector<int> openBuckets_;
  std::vector<int> freeBuckets_;  // emptied, their bodies gone
  std::vector<Touch> carried_;
  struct Lagging {
    // Box2D's padded box for the shape now, and once told: copies, so the check each step
    // reads only this list.
    BroadBox held;
    BroadBox told;
    Collider* collider;
  };
  std::vector<Lagging> lagging_;
  std::vector<BroadBox> reach_;
  std::vector<RestGrid::Span> wakeSpans_;
  std::vector<std::pair<int, RigidBody2D*>> pullOrder_;
  double accumulator_ = 0;
  int stepsLastFrame_ = 0;
  uint64_t stepCount_ = 0;
  bool recording_ = false;
  bool warnedPosition_ = false;
};

}  // namespace sky
