// Cost of the run: one gameplay frame as the course grows, and whole runs played by the bot.
//
// The course is never trimmed during a run, so every landing leaves one more platform in the
// scene. A static platform has no frame hook and a static body, so it should cost next to
// nothing per frame; moving platforms (and coins, which spin) do cost a little each. The frame
// benchmarks grow the course by calling the landing operation directly, the way the contact
// rules do, with the camera moved along so the platforms spread out as in a real run.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/services/fake_clock.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "run/death_controller.h"
#include "platform/fx/particle_emitter.h"
#include "run/game_manager.h"
#include "run/player_jump_script.h"
#include "run/run_feedback.h"
#include "sim/sim_autoplay_host.h"
#include "sim/sim_process.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLandingsPerFrame = 50;

const sky::ContentLibrary& Content() {
  static std::unique_ptr<sky::ContentLibrary> content = sky::ContentLibrary::Load(SKYHOP_CONTENT_DIR);
  return *content;
}

struct Run {
  sky::MemoryPrefStore prefs;
  sky::FakeClock clock;
  sky::Log log;
  sky::Random random{7};
  std::unique_ptr<sky::Engine> engine;

  explicit Run(const std::string& scene) {
    sky::ProcessState::ResetAll();
    log.SetSink({});
    sky::EngineServices s;
    s.content = &Content();
    s.prefs = &prefs;
    s.clock = &clock;
    s.log = &log;
    s.random = &random;
    engine = std::make_unique<sky::Engine>(s);
    engine->LoadSceneNow(scene);
    // Millions of measured frames are hours of game time: keep the chaser waiting throughout.
    if (auto* chaser = engine->FindComponent<sky::DeathController>()) chaser->timeToStress = 1 << 30;
    for (int i = 0; i < 120; ++i) engine->Frame(kFrame);  // the character has landed
  }
  ~Run() {
    engine.reset();
    sky::ProcessState::ResetAll();
  }

  // Landings one after another along the course; `staticOnly` keeps to the first template.
  void Land(int landings, bool staticOnly) {
    sky::GameManager& gm = *sky::GameManager::instance.Get();
    sky::Transform& camera = sky::Camera::Main(*engine)->transform();
    float x = camera.position().x;
    for (int i = 0; i < landings; ++i) {
      if (staticOnly) sky::GameManager::nextPlatform = 0;
      gm.CreateNewPlatformAndLerp(x);
      x += 3.4f;
      camera.SetPosition({x, camera.position().y, camera.position().z});
      // Frames along the way, as in play: Box2D takes in the new shapes a few at a time.
      if (i % kLandingsPerFrame == kLandingsPerFrame - 1) engine->Frame(kFrame);
    }
    engine->Frame(kFrame);  // the new bodies settle into the world
  }
};

// Frames measured in each repetition, fixed: Google Benchmark would otherwise call each of these
// several times to find a count, building the long course again every time.
constexpr int kFrames = 50000;
constexpr int kAwakeFrames = 300;  // everything awake, a long course's frame costs milliseconds

// Arguments: landings before measuring; 1 for the level's own template mix, 0 for static only.
// Far parts of the course rest, as in the game; `resting` false keeps everything awake, the way
// every frame ran before they did, for the comparison in the same run.
void GameplayFrame(benchmark::State& state, const char* scene, bool resting) {
  Run run(scene);
  if (!resting) run.engine->Use<sky::PhysicsWorld>().SetRestFarObjects(false);
  run.Land(static_cast<int>(state.range(0)), state.range(1) == 0);
  for (auto _ : state) run.engine->Frame(kFrame);
  state.counters["objects"] = static_cast<double>(run.engine->objects().size());
  if (!sky::GameManager::instance.Live() || run.engine->FindAllWithTag("Platform").size() < 2)
    state.SkipWithError("the run ended while measuring");
}
void BM_GameplayFrame(benchmark::State& state, const char* scene) { GameplayFrame(state, scene, true); }
void BM_GameplayFrameAllAwake(benchmark::State& state, const char* scene) { GameplayFrame(state, scene, false); }
BENCHMARK_CAPTURE(BM_GameplayFrame, Level01, "Level01")
    ->ArgsProduct({{0, 100, 1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level10, "Level10")
    ->ArgsProduct({{0, 100, 1000, 10000, 100000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
// The other levels, fresh and after 10,000 landings.
BENCHMARK_CAPTURE(BM_GameplayFrame, Level02, "Level02")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level03, "Level03")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level04, "Level04")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level05, "Level05")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level06, "Level06")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level07, "Level07")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level08, "Level08")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrame, Level09, "Level09")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);
// Everything awake: the frame as it was before far objects rested.
BENCHMARK_CAPTURE(BM_GameplayFrameAllAwake, Level01, "Level01")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kAwakeFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameAllAwake, Level10, "Level10")
    ->ArgsProduct({{0, 10000}, {1}})
    ->ArgNames({"landings", "mixed"})
    ->Iterations(kAwakeFrames)
    ->Unit(benchmark::kMicrosecond);

// The same frame with the run's feedback busy: a landing's dust and pop every half second and a
// coin's sparkle and flight every second and a half, so particles and tweens are always alive
// (landings come about once a second in play).
void BM_GameplayFrameWithEffects(benchmark::State& state) {
  Run run("Level01");
  run.Land(static_cast<int>(state.range(0)), false);
  sky::RunFeedback* feedback = sky::RunFeedback::instance.Get();
  sky::Object* player = sky::PlayerJumpScript::instance.Live() ? &sky::PlayerJumpScript::instance->object() : nullptr;
  if (!feedback || !player) {
    state.SkipWithError("no run feedback in the scene");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    const sky::Vec3 at = player->transform().position();
    if (frame % 30 == 0) feedback->Landed(at);
    if (frame % 90 == 0) feedback->CoinTaken(at + sky::Vec3{1, 0.7f, 0});
    run.engine->Frame(kFrame);
    ++frame;
  }
  size_t particles = 0;
  for (auto* e : run.engine->FindComponents<sky::ParticleEmitter>()) particles += e->particles().size();
  state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_GameplayFrameWithEffects)->Arg(0)->Arg(100)->ArgName("landings")->Unit(benchmark::kMicrosecond);

// A raw Box2D world copied from the engine's, body by body and fixture by fixture, with no
// listener and no game around it: what the engine's own step could cost at best.
std::unique_ptr<b2World> TwinOf(b2World& source) {
  auto twin = std::make_unique<b2World>(source.GetGravity());
  twin->SetAllowSleeping(source.GetAllowSleeping());
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    b2Body* copy = twin->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();  // Box2D clones it
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
  }
  return twin;
}

// The twin of a gameplay frame's world, stepped the way the engine steps it (one fixed step a
// frame); the gameplay frame at the same point over this is the engine's overhead.
void BM_GameplayTwinStep(benchmark::State& state, const char* scene) {
  Run run(scene);
  run.Land(static_cast<int>(state.range(0)), state.range(1) == 0);
  sky::PhysicsWorld& physics = run.engine->Use<sky::PhysicsWorld>();
  std::unique_ptr<b2World> twin = TwinOf(physics.world());
  const auto step = static_cast<float>(physics.settings().fixedStep);
  twin->Step(step, 8, 3);  // contacts made, as the engine's are
  for (auto _ : state) twin->Step(step, 8, 3);
  state.counters["bodies"] = static_cast<double>(twin->GetBodyCount());
}
BENCHMARK_CAPTURE(BM_GameplayTwinStep, Level01, "Level01")
    ->Args({0, 1})
    ->ArgNames({"landings", "mixed"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayTwinStep, Level10, "Level10")
    ->Args({0, 1})
    ->ArgNames({"landings", "mixed"})
    ->Unit(benchmark::kMicrosecond);

// The gameplay frame and the raw step of its world's twin taken in turns, a batch of each at a
// time, so both see the same machine: on a shared one the ratio holds where the two separate
// benchmarks above drift apart. The benchmark's time is the gameplay frame's. "ratio" is the
// median of the turns' ratios: a turn that another program's work cut into, on either side,
// moves a sum of the turns by its whole stall but the median hardly at all.
void BM_GameplayFrameOverTwin(benchmark::State& state, const char* scene) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 64;
  Run run(scene);
  sky::PhysicsWorld& physics = run.engine->Use<sky::PhysicsWorld>();
  std::unique_ptr<b2World> twin = TwinOf(physics.world());
  const auto step = static_cast<float>(physics.settings().fixedStep);
  twin->Step(step, 8, 3);
  std::vector<double> turns;
  turns.reserve(static_cast<size_t>(state.max_iterations));
  // Each side goes first in every other turn, so neither always starts with the other's data
  // in the caches.
  std::vector<double> byOrder[2];
  std::vector<double> frameTimes, rawTimes;
  bool twinFirst = false;
  for (auto _ : state) {
    Clock::duration frame{}, raw{};
    for (int side = 0; side < 2; ++side) {
      const auto t0 = Clock::now();
      if ((side == 0) == twinFirst) {
        for (int i = 0; i < kBatch; ++i) twin->Step(step, 8, 3);
        raw = Clock::now() - t0;
      } else {
        for (int i = 0; i < kBatch; ++i) run.engine->Frame(kFrame);
        frame = Clock::now() - t0;
      }
    }
    const double ratio = std::chrono::duration<double>(frame).count() / std::chrono::duration<double>(raw).count();
    turns.push_back(ratio);
    frameTimes.push_back(std::chrono::duration<double, std::micro>(frame).count() / kBatch);
    rawTimes.push_back(std::chrono::duration<double, std::micro>(raw).count() / kBatch);
    byOrder[twinFirst ? 1 : 0].push_back(ratio);
    twinFirst = !twinFirst;
    state.SetIterationTime(std::chrono::duration<double>(frame).count() / kBatch);
  }
  const auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
  };
  state.counters["ratio"] = median(turns);
  state.counters["ratio_frame_first"] = median(byOrder[0]);
  state.counters["ratio_twin_first"] = median(byOrder[1]);
  state.counters["bodies"] = static_cast<double>(twin->GetBodyCount());
  state.counters["frame_us"] = median(frameTimes);
  state.counters["raw_us"] = median(rawTimes);
}
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level01, "Level01")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level02, "Level02")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level03, "Level03")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level04, "Level04")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level05, "Level05")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level06, "Level06")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level07, "Level07")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level08, "Level08")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level09, "Level09")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayFrameOverTwin, Level10, "Level10")->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The frame after `landings` landings and the frame at the start of a run, taken in turns: two
// runs side by side, each given back the class-wide values it left when its turn comes. The
// benchmark's time is the long course's frame; "ratio" is the one the growth goals speak of,
// steady on a shared machine where the separate rows above drift apart.
void BM_GameplayGrowthInTurns(benchmark::State& state, const char* scene) {
  using Clock = std::chrono::steady_clock;
  // Long turns: each turn begins with the other run's data in the caches, which the game
  // never sees.
  constexpr int kBatch = 512;
  auto fresh = std::make_unique<Run>(scene);
  sky::ProcessState::Saved freshValues = sky::ProcessState::SaveAll();
  auto grown = std::make_unique<Run>(scene);  // starts from the initial values
  grown->Land(static_cast<int>(state.range(0)), false);
  sky::ProcessState::Saved grownValues = sky::ProcessState::SaveAll();
  Clock::duration atStart{}, later{};
  for (auto _ : state) {
    freshValues.PutBack();
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) fresh->engine->Frame(kFrame);
    const auto t1 = Clock::now();
    freshValues = sky::ProcessState::SaveAll();
    grownValues.PutBack();
    const auto t2 = Clock::now();
    for (int i = 0; i < kBatch; ++i) grown->engine->Frame(kFrame);
    const auto t3 = Clock::now();
    grownValues = sky::ProcessState::SaveAll();
    atStart += t1 - t0;
    later += t3 - t2;
    state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count() / kBatch);
  }
  state.counters["ratio"] = std::chrono::duration<double>(later).count() / std::chrono::duration<double>(atStart).count();
  const bool ended = !sky::GameManager::instance.Live() || grown->engine->FindAllWithTag("Platform").size() < 2;
  grown.reset();
  freshValues.PutBack();
  fresh.reset();
  if (ended) state.SkipWithError("the run ended while measuring");
}
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level01, "Level01")->Arg(10000)->Arg(100000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level02, "Level02")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level03, "Level03")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level04, "Level04")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level05, "Level05")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level06, "Level06")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level07, "Level07")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level08, "Level08")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level09, "Level09")->Arg(10000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameplayGrowthInTurns, Level10, "Level10")->Arg(10000)->Arg(100000)->ArgName("landings")->UseManualTime()->Iterations(250)->Unit(benchmark::kMicrosecond);

// A whole run played through the jump button by the best bot, up to two minutes of game time.
void BM_AutoplayRun(benchmark::State& state) {
  sky::SimOptions options;
  options.startScene = "Level01";
  sky::SimProcess process(options);
  sky::SimAutoplayHost host(process);
  std::mt19937_64 aim(1);
  sky::AutoplaySettings settings;
  settings.level = static_cast<int>(state.range(0));
  double frames = 0;
  int run = 0;
  for (auto _ : state) frames += static_cast<double>(sky::PlayAutoplayRun(host, settings, aim, ++run).frames);
  state.counters["simulated_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["frames_per_run"] = frames / static_cast<double>(run);
}
BENCHMARK(BM_AutoplayRun)->Arg(1)->Arg(10)->ArgName("level")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
