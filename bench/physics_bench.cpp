// One physics step with many static platforms and one dynamic body falling far away from them,
// through the engine's layer and through Box2D alone. Each step one platform is moved the way
// game code moves platforms, so the cost of pushing moves is in the figure; it must stay the
// same however many platforms stand still.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/log.h"
#include "platform/services/random.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kStepsBeforeReset = 300;  // the body is put back before it has fallen too far

// Rows of 100 platforms starting 20 units to the right of the falling body.
b2Vec2 PlatformSpot(int i) { return {20.0f + 3.0f * static_cast<float>(i % 100), 4.0f * static_cast<float>(i / 100)}; }

// The bobbing platform's height at step `i`.
float Bob(int i) { return (i & 1) ? 0.05f : 0.0f; }

void BM_PhysicsStep(benchmark::State& state) {
  const int platforms = static_cast<int>(state.range(0));
  sky::ContentLibrary content;  // no settings: the default physics
  sky::Log log;
  log.SetSink({});
  sky::Random random;
  sky::EngineServices services;
  services.content = &content;
  services.log = &log;
  services.random = &random;
  sky::Engine engine(services);

  std::vector<sky::Object*> spots;
  spots.reserve(static_cast<size_t>(platforms));
  for (int i = 0; i < platforms; ++i) {
    b2Vec2 p = PlatformSpot(i);
    sky::Object& o = engine.CreateObject("Platform");
    o.transform().SetPosition({p.x, p.y, 0});
    engine.AddComponent<sky::BoxCollider2D>(o).size = {2, 0.5f};
    spots.push_back(&o);
  }
  sky::Object& faller = engine.CreateObject("Faller");
  engine.AddComponent<sky::RigidBody2D>(faller);
  engine.AddComponent<sky::BoxCollider2D>(faller);
  sky::PhysicsWorld& physics = engine.Use<sky::PhysicsWorld>();
  physics.Simulate(engine, kStep);  // takes the creation moves

  sky::Object& bobber = *spots.front();
  int i = 0;
  for (auto _ : state) {
    ++i;
    b2Vec2 p = PlatformSpot(0);
    bobber.transform().SetPosition({p.x, p.y + Bob(i), 0});
    if (i % kStepsBeforeReset == 0) faller.transform().SetPosition({0, 0, 0});
    physics.Simulate(engine, kStep);
  }
  benchmark::DoNotOptimize(faller.transform().position());
  state.counters["bodies"] = static_cast<double>(physics.world().GetBodyCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000);

// The same step in Box2D alone. `perBody` still platforms share one static body, as the
// engine packs them (64); with 1 every platform has a body of its own, the plain way to
// write it, whose step cost grows with the number of bodies Box2D walks.
void RawBox2DStep(benchmark::State& state, int perBody) {
  const int platforms = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, -9.81f));
  world.SetAllowSleeping(false);
  b2FixtureDef fd;
  fd.friction = 0.4f;
  fd.density = 1;
  auto addBox = [&](b2Body* body, b2Vec2 center, float hx, float hy) {
    b2PolygonShape box;
    box.SetAsBox(hx, hy, center, 0);
    fd.shape = &box;
    body->CreateFixture(&fd);
  };
  b2Body* shared = nullptr;
  for (int i = 1; i < platforms; ++i) {
    b2BodyDef def;
    if (perBody == 1) def.position = PlatformSpot(i);
    if (perBody == 1 || (i - 1) % perBody == 0) shared = world.CreateBody(&def);
    addBox(shared, perBody == 1 ? b2Vec2(0, 0) : PlatformSpot(i), 1, 0.25f);
  }
  b2BodyDef bobberDef;
  bobberDef.position = PlatformSpot(0);
  b2Body* bobber = world.CreateBody(&bobberDef);
  addBox(bobber, b2Vec2(0, 0), 1, 0.25f);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.fixedRotation = true;
  b2Body* faller = world.CreateBody(&def);
  addBox(faller, b2Vec2(0, 0), 0.5f, 0.5f);
  world.Step(kStep, 8, 3);

  int i = 0;
  for (auto _ : state) {
    ++i;
    b2Vec2 p = PlatformSpot(0);
    bobber->SetTransform(b2Vec2(p.x, p.y + Bob(i)), 0);
    if (i % kStepsBeforeReset == 0) faller->SetTransform(b2Vec2(0, 0), 0);
    world.Step(kStep, 8, 3);
  }
  benchmark::DoNotOptimize(faller->GetPosition());
  state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}

void BM_PhysicsStepRawBox2D(benchmark::State& state) { RawBox2DStep(state, 64); }
BENCHMARK(BM_PhysicsStepRawBox2D)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PhysicsStepRawBox2DBodyPerPlatform(benchmark::State& state) { RawBox2DStep(state, 1); }
BENCHMARK(BM_PhysicsStepRawBox2DBodyPerPlatform)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
