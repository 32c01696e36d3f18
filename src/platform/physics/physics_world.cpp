#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "platform/content/content_library.h"
#include "platform/content/field_codec.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/camera.h"
#include "platform/services/log.h"

namespace sky {

using In = PhysicsInternal;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Frame times that are a whole number of steps but for rounding still count that many steps.
constexpr double kStepSlack = 1e-6;
// Removing a fixture walks its body's fixture list, so shared bodies stay small.
constexpr int kStaticBucketSize = 64;

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
Object* OwnerOf(b2Body* b) { return reinterpret_cast<Object*>(b->GetUserData().pointer); }


}  // namespace

// One contact that began or ended during a step, kept until the step is over.
struct PhysicsWorld::Pending {
  enum class Kind : uint8_t { kOverlap, kContactBegin, kContactEnd };
  Kind kind;
  Collider* a;
  Collider* b;
  std::shared_ptr<const LifeToken> lifeA;
  std::shared_ptr<const LifeToken> lifeB;
  Vec2 normal;  // from a towards b
};

// Records during Step only; Box2D also reports contacts it drops while bodies are switched
// off or removed, and those end silently.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override { Record(contact, true); }
  void EndContact(b2Contact* contact) override { Record(contact, false); }

 private:
  void Record(b2Contact* contact, bool begin) {
    if (!world_.recording_) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b) return;
    bool overlap = fa->IsSensor() || fb->IsSensor();
    if (overlap && !begin) return;
    if (begin && world_.TakeCarried(a, b)) return;  // already reported before a rebuild
    b2WorldManifold m;
    m.normal.SetZero();
    if (contact->GetManifold()->pointCount > 0) contact->GetWorldManifold(&m);
    Pending::Kind kind = overlap ? Pending::Kind::kOverlap
                         : begin ? Pending::Kind::kContactBegin
                                 : Pending::Kind::kContactEnd;
    world_.pending_.push_back({kind, a, b, a->life(), b->life(), {m.normal.x, m.normal.y}});
  }

  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), settings_(ReadSettings(engine.content().settings(), engine.log())) {
  world_ = std::make_unique<b2World>(b2Vec2(settings_.gravity.x, settings_.gravity.y));
  world_->SetAllowSleeping(false);
  listener_ = std::make_unique<Listener>(*this);
  world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

PhysicsWorld::Settings PhysicsWorld::ReadSettings(const nlohmann::json& project, Log& log) {
  Settings s;
  if (!project.is_object()) return s;
  auto it = project.find("physics");
  if (it == project.end()) return s;
  const nlohmann::json& p = *it;
  if (!p.is_object()) {
    log.Write("settings: \"physics\" must be an object; using the default physics settings");
    return s;
  }
  if (auto g = p.find("gravity"); g != p.end()) {
    bool ok = g->is_array() && g->size() == 2 && FiniteNumber((*g)[0]) && FiniteNumber((*g)[1]);
    Vec2 v = ok ? Vec2{(*g)[0].get<float>(), (*g)[1].get<float>()} : Vec2{};
    if (ok && std::isfinite(v.x) && std::isfinite(v.y))
      s.gravity = v;
    else
      log.Write("settings: physics.gravity must be [x, y]; using [0, -9.81]");
  }
  if (auto f = p.find("fixedStep"); f != p.end()) {
    if (FiniteNumber(*f) && f->get<double>() >= 0.001 && f->get<double>() <= 0.1)
      s.fixedStep = f->get<double>();
    else
      log.Write("settings: physics.fixedStep must be between 0.001 and 0.1 seconds; using 1/60");
  }
  if (auto d = p.find("deferFarMoves"); d != p.end()) {
    if (d->is_boolean())
      s.deferFarMoves = d->get<bool>();
    else
      log.Write("settings: physics.deferFarMoves must be true or false; using true");
  }
  if (auto r = p.find("restFarObjects"); r != p.end()) {
    if (r->is_boolean())
      s.restFarObjects = r->get<bool>();
    else
      log.Write("settings: physics.restFarObjects must be true or false; using true");
  }
  if (auto m = p.find("maxStepsPerFrame"); m != p.end()) {
    if (m->is_number_integer() && m->get<int64_t>() >= 1 && m->get<int64_t>() <= 64)
      s.maxStepsPerFrame = static_cast<int>(m->get<int64_t>());
    else
      log.Write("settings: physics.maxStepsPerFrame must be a whole number from 1 to 64; using 8");
  }
  return s;
}

void PhysicsWorld::SetRestFarObjects(bool on) {
  settings_.restFarObjects = on;
  if (!on) engine_.restGrid().WakeAll();
}

void PhysicsWorld::UpdateRest(Engine& engine) {
  if (!settings_.restFarObjects) return;
  const Camera* camera = Camera::Main(engine);
  if (!camera) {
    engine.restGrid().WakeAll();
    return;
  }
  const float half = camera->HalfExtents(engine.screen().width(), engine.screen().height()).x;
  const float cx = camera->transform().position().x;
  const float reach = half * (1 + 2 * kViewWakeShare);
  wakeSpans_.clear();
  wakeSpans_.push_back({cx - reach, cx + reach});
  for (RigidBody2D* rb : movers_) {
    if (!rb->isDynamic() || !rb->body() || !rb->body()->IsEnabled()) continue;
    for (b2Fixture* f = rb->body()->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& a = f->GetAABB(0);
      wakeSpans_.push_back({a.lowerBound.x - kBodyWakeReach, a.upperBound.x + kBodyWakeReach});
    }
  }
  engine.restGrid().Update(wakeSpans_);
}

void PhysicsWorld::Simulate(Engine& engine, double dt) {
  UpdateRest(engine);
  stepsLastFrame_ = 0;
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const double step = settings_.fixedStep;
  accumulator_ += dt;
  while (accumulator_ + step * kStepSlack >= step) {
    if (stepsLastFrame_ == settings_.maxStepsPerFrame) {
      accumulator_ = 0;  // the rest of a long frame is dropped
      break;
    }
    accumulator_ = std::max(0.0, accumulator_ - step);
    Step(engine);
    ++stepsLastFrame_;
  }
}

void PhysicsWorld::Step(Engine& engine) {
  RebuildOrphans();
  if (engine.destructionPending()) SwitchOffDoomed();
  PushMoved(engine);
  recording_ = true;
  world_->Step(static_cast<float>(settings_.fixedStep), kVelocityIterations, kPositionIterations);
  recording_ = false;
  SettleCarried();
  PullBack();
  Dispatch();
  ++stepCount_;
}

void PhysicsWorld::RebuildOrphans() {
  if (orphans_.empty()) return;
  auto orphans = std::move(orphans_);
  orphans_.clear();
  for (auto& [collider, life] : orphans)
    if (life->alive) In::Build(*collider);
}

void PhysicsWorld::SwitchOffDoomed() {
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    Object* owner = OwnerOf(b);  // none for a shared static body
    if (owner && owner->pendingDestroy()) {
      if (b->IsEnabled()) b->SetEnabled(false);
      continue;
    }
    // Parts of a body that stays, whose objects go.
    for (b2Fixture* f = b->GetFixtureList(); f;) {
      b2Fixture* next = f->GetNext();
      Collider* c = ColliderOf(f);
      if (&c->object() != owner && c->object().pendingDestroy()) In::Release(*c);
      f = next;
    }
  }
}

void PhysicsWorld::SettleCarried() {
  if (carried_.empty()) return;
  for (const Touch& t : carried_) {
    // No begin came: the rebuilt shapes no longer touch. Overlaps end without an event.
    if (t.overlap || !t.lifeA->alive || !t.lifeB->alive || !t.a->fixture() || !t.b->fixture()) continue;
    pending_.push_back({Pending::Kind::kContactEnd, t.a, t.b, t.lifeA, t.lifeB, {}});
  }
  carried_.clear();
}

void PhysicsWorld::PushMoved(Engine& engine) {
  engine.DeliverMoves();
  CatchUp();
}

void PhysicsWorld::CatchUp() {
  if (lagging_.empty()) return;
  // Box2D only pairs shapes whose padded broad-phase boxes overlap, and one side must be
  // dynamic. A dynamic body's box lies within 0.5 + 4 × its last move of its shape's box, and
  // it moves at most b2_maxTranslation (2) in a step: a lagging body whose box stays more than
  // 10.5 away from every dynamic shape takes part in no contact this step, so where Box2D
  // thinks it is cannot matter.
  constexpr float kReach = 12;
  reach_.clear();
  for (RigidBody2D* rb : movers_) {
    if (!rb->isDynamic() || !rb->body() || !rb->body()->IsEnabled()) continue;
    for (b2Fixture* f = rb->body()->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& a = f->GetAABB(0);
      reach_.push_back({{a.lowerBound.x - kReach, a.lowerBound.y - kReach}, {a.upperBound.x + kReach, a.upperBound.y + kReach}});
    }
  }
  // Both boxes count: Box2D pairs by the one it holds, and the shape is at the other.
  // Backwards: a caught-up entry is replaced by the last one, which was already looked at.
  for (size_t i = lagging_.size(); i-- > 0;) {
    const Lagging lag = lagging_[i];
    if (std::none_of(reach_.begin(), reach_.end(),
                     [&](const BroadBox& r) { return r.Overlaps(lag.held) || r.Overlaps(lag.told); })) {
      assert(!In::OwnBody(*lag.collider)->GetContactList());
      continue;
    }
    In::CatchUpOwnBody(*lag.collider, lag.told);
    Unlag(*lag.collider);
  }
}

void PhysicsWorld::Lag(Collider& c, const BroadBox& told) {
  if (In::LagSlot(c) >= 0) {
    lagging_[static_cast<size_t>(In::LagSlot(c))].told = told;  // Box2D's box has not changed
    return;
  }
  In::LagSlot(c) = static_cast<int>(lagging_.size());
  lagging_.push_back({In::FatBox(c), told, &c});
}

void PhysicsWorld::Unlag(Collider& c) {
  if (In::LagSlot(c) < 0) return;
  const auto slot = static_cast<size_t>(In::LagSlot(c));
  lagging_[slot] = lagging_.back();
  In::LagSlot(*lagging_[slot].collider) = In::LagSlot(c);
  lagging_.pop_back();
  In::LagSlot(c) = -1;
}

void PhysicsWorld::PullBack() {
  if (movers_.empty()) return;
  // Parents first: writing a parent moves its children's world positions along.
  pullOrder_.clear();
  for (RigidBody2D* rb : movers_) {
    if (!rb->body()->IsEnabled() || rb->object().pendingDestroy()) continue;
    int depth = 0;
    for (const Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
    pullOrder_.emplace_back(depth, rb);
  }
  // Usually already in order (bodies at the top): then no sort, which would allocate.
  const auto byDepth = [](const auto& x, const auto& y) { return x.first < y.first; };
  if (!std::is_sorted(pullOrder_.begin(), pullOrder_.end(), byDepth))
    std::stable_sort(pullOrder_.begin(), pullOrder_.end(), byDepth);
  for (auto& [depth, rb] : pullOrder_) In::PullToTransform(*rb);
}

namespace {

using Hook = void (*)(Component&, Collider& self, Collider& other, Vec2 normal);

void OverlapHook(Component& c, Collider&, Collider& other, Vec2) { c.OnOverlapBegin(other); }

void ContactBeginHook(Component& c, Collider& self, Collider& other, Vec2 normal) {
  Collision collision{self, other, normal};
  c.OnContactBegin(collision);
}

void ContactEndHook(Component& c, Collider& self, Collider& other, Vec2 normal) {
  Collision collision{self, other, normal};
  c.OnContactEnd(collision);
}

// Every component of `receiver` while it stays active and both colliders still exist.
void DeliverTo(Object& receiver, Hook hook, Collider& self, Collider& other, Vec2 normal,
               const LifeToken& selfLife, const LifeToken& otherLife) {
  // Components added by a handler did not exist when the contact happened.
  const size_t count = receiver.components().size();
  auto receiverLife = receiver.life();
  for (size_t i = 0; i < count; ++i) {
    if (!selfLife.alive || !otherLife.alive || !receiverLife->alive || !receiver.activeInHierarchy()) return;
    hook(*receiver.components()[i], self, other, normal);
  }
}

void DeliverSide(Hook hook, Collider& self, Collider& other, Vec2 normal, const LifeToken& selfLife,
                 const LifeToken& otherLife) {
  Object& own = self.object();
  DeliverTo(own, hook, self, other, normal, selfLife, otherLife);
  if (!selfLife.alive || !otherLife.alive) return;
  RigidBody2D* body = self.attachedBody();
  if (body && &body->object() != &own)
    DeliverTo(body->object(), hook, self, other, normal, selfLife, otherLife);
}

}  // namespace

void PhysicsWorld::Dispatch() {
  if (pending_.empty()) return;
  std::vector<Pending> batch;
  batch.swap(pending_);
  for (const Pending& e : batch) {
    Hook hook = e.kind == Pending::Kind::kOverlap        ? OverlapHook
                : e.kind == Pending::Kind::kContactBegin ? ContactBeginHook
                                                        : ContactEndHook;
    if (!e.lifeA->alive || !e.lifeB->alive) continue;
    DeliverSide(hook, *e.a, *e.b, e.normal, *e.lifeA, *e.lifeB);
    if (!e.lifeA->alive || !e.lifeB->alive) continue;
    DeliverSide(hook, *e.b, *e.a, e.normal * -1.0f, *e.lifeB, *e.lifeA);
  }
  // Keep the buffer's capacity for the next step.
  batch.clear();
  if (pending_.empty()) pending_.swap(batch);
}

int PhysicsWorld::TakeStaticSlot() {
  if (openBuckets_.empty()) {
    b2BodyDef def;
    def.type = b2_staticBody;
    int slot;
    if (!freeBuckets_.empty()) {
      slot = freeBuckets_.back();
      freeBuckets_.pop_back();
      buckets_[static_cast<size_t>(slot)] = {world_->CreateBody(&def), 0};
    } else {
      buckets_.push_back({world_->CreateBody(&def), 0});
      slot = static_cast<int>(buckets_.size()) - 1;
    }
    openBuckets_.push_back(slot);
  }
  int slot = openBuckets_.back();
  if (++buckets_[static_cast<size_t>(slot)].used == kStaticBucketSize) openBuckets_.pop_back();
  return slot;
}

void PhysicsWorld::GiveStaticSlot(int slot) {
  StaticBucket& bucket = buckets_[static_cast<size_t>(slot)];
  const bool wasFull = bucket.used-- == kStaticBucketSize;
  if (bucket.used == 0) {
    // An empty shared body is still one more for Box2D to walk each step (resting far objects
    // empty whole buckets behind the camera): it goes, and its place is used again.
    world_->DestroyBody(bucket.body);
    bucket.body = nullptr;
    if (!wasFull) openBuckets_.erase(std::remove(openBuckets_.begin(), openBuckets_.end(), slot), openBuckets_.end());
    freeBuckets_.push_back(slot);
    return;
  }
  if (wasFull) openBuckets_.push_back(slot);
}

void PhysicsWorld::CarryContact(const Touch& touch) { carried_.push_back(touch); }

bool PhysicsWorld::TakeCarried(const Collider* a, const Collider* b) {
  for (size_t i = 0; i < carried_.size(); ++i) {
    const Touch& t = carried_[i];
    if (t.lifeA->alive && t.lifeB->alive && ((t.a == a && t.b == b) || (t.a == b && t.b == a))) {
      carried_.erase(carried_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void PhysicsWorld::AddMover(RigidBody2D& body) { movers_.push_back(&body); }

void PhysicsWorld::RemoveMover(RigidBody2D& body) {
  movers_.erase(std::remove(movers_.begin(), movers_.end(), &body), movers_.end());
}

void PhysicsWorld::QueueRebuild(Collider& collider) { orphans_.emplace_back(&collider, collider.life()); }

void PhysicsWorld::ForgetRebuild(Collider& collider) {
  orphans_.erase(std::remove_if(orphans_.begin(), orphans_.end(),
                                [&](const auto& o) { return o.first == &collider; }),
                 orphans_.end());
}

Vec2 PhysicsWorld::SafePosition(const Object& object, Vec3 p) {
  if (std::isfinite(p.x) && std::isfinite(p.y)) return {p.x, p.y};
  if (!warnedPosition_) {
    warnedPosition_ = true;
    engine_.log().Write("physics: '" + object.name() + "' has a position that is not a number; its body stays at 0, 0");
  }
  return {};
}

}  // namespace sky
