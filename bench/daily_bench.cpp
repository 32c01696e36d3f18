// Cost of the daily course's ghost: a daily frame with the ghost of a long best try beside the
// player and the same frame without it, and the one-time re-play of that try at a run's start.
//
// The best try is the best bot's, up to two minutes of the day's course, kept by the game itself
// (the bot plays the daily course when one is open). The frames then stand still on the course,
// so the ghost is the only thing that moves differently between the two.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "autoplay/autoplay.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/render/sprite_renderer.h"
#include "progress/daily_book.h"
#include "run/daily_course.h"
#include "run/daily_run.h"
#include "run/death_controller.h"
#include "platform/core/process_state.h"
#include "run/ghost_track.h"
#include "run/run_code.h"
#include "sim/sim_autoplay_host.h"
#include "sim/sim_process.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int32_t kDay = 20261225;
// Frames measured on one course before it is laid again (the ghost's track is 7,200 steps).
constexpr int kFramesPerCourse = 3000;

struct Daily {
  std::unique_ptr<sky::SimProcess> process;
  std::unique_ptr<sky::SimAutoplayHost> host;
  std::string code;
  // The day and the progress this process plays on: other benchmarks reset every class-wide
  // value when they start their own engines, which would take the daily course away.
  sky::ProcessState::Saved values;

  Daily() {
    sky::SimOptions options;
    options.clockTicks = sky::TicksFromCivil(2026, 12, 25, 12, 0, 0);
    process = std::make_unique<sky::SimProcess>(options);
    host = std::make_unique<sky::SimAutoplayHost>(*process);
    sky::DailyCourse::day = kDay;
    std::mt19937_64 aim(1);
    sky::AutoplaySettings settings;
    sky::PlayAutoplayRun(*host, settings, aim, 1);
    const sky::DailyBook book = sky::DailyBook::Read(process->prefs(), kDay);
    if (const sky::DailyEntry* today = book.Find(kDay)) code = today->ghost;
    values = sky::ProcessState::SaveAll();
  }

  sky::Engine& engine() { return process->engine(); }

  // A fresh try of the day's course; the chaser kept away so the frames stay alike.
  void Start(bool ghost) {
    values.PutBack();
    engine().prefs().WriteInt(sky::DailyRun::kGhostKey, ghost ? 1 : 0);
    engine().LoadSceneNow(sky::DailyCourse::kScene);
    if (auto* chaser = engine().FindComponent<sky::DeathController>()) chaser->timeToStress = 1 << 30;
    process->Frame(kFrame);
  }
};

Daily& Shared() {
  static Daily daily;
  return daily;
}

bool GhostDrawn(Daily& daily) {
  const sky::Object* drawn = daily.engine().Find("Daily Ghost");
  const sky::SpriteRenderer* picture = drawn ? drawn->GetComponent<sky::SpriteRenderer>() : nullptr;
  return picture && picture->sprite;
}

void BM_DailyFrame(benchmark::State& state) {
  Daily& daily = Shared();
  const bool ghost = state.range(0) != 0;
  if (daily.code.empty()) {
    state.SkipWithError("the bot's daily run kept no ghost");
    return;
  }
  daily.Start(ghost);
  int frames = 0;
  // Looked at before each new course as well as at the end: a run of iterations may end a few
  // frames into a course, before the ghost has come on.
  bool drawn = false;
  for (auto _ : state) {
    if (++frames == kFramesPerCourse) {
      state.PauseTiming();
      drawn = drawn || GhostDrawn(daily);
      daily.Start(ghost);
      frames = 0;
      state.ResumeTiming();
    }
    daily.engine().Frame(kFrame);
  }
  drawn = drawn || GhostDrawn(daily);
  if (ghost && !drawn) state.SkipWithError("no ghost was drawn");
}
BENCHMARK(BM_DailyFrame)->Arg(0)->Arg(1)->ArgName("ghost")->Unit(benchmark::kMicrosecond);

// The re-play a ghosted try starts with, in its first frame.
void BM_DailyGhostStart(benchmark::State& state) {
  Daily& daily = Shared();
  sky::RunRecord record;
  std::string why;
  if (!sky::DecodeRunCode(daily.code, record, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  size_t steps = 0;
  for (auto _ : state) {
    sky::GhostTrack track = sky::GhostTrack::Simulate(daily.engine().content(), record);
    steps = track.poses().size();
    benchmark::DoNotOptimize(steps);
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["code_chars"] = static_cast<double>(daily.code.size());
}
BENCHMARK(BM_DailyGhostStart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
