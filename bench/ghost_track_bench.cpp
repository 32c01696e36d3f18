// Cost of a ghost: re-simulating a recorded minute of play headlessly, as a run does when it
// starts beside a ghost, and reading a run code.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "autoplay/autoplay.h"
#include "run/ghost_track.h"
#include "run/run_code.h"
#include "run/run_recorder.h"
#include "sim/sim_autoplay_host.h"
#include "sim/sim_process.h"

namespace {

// One minute of the best bot on level 1, recorded.
const std::string& MinuteCode() {
  static const std::string code = [] {
    sky::SimOptions options;
    options.seed = 4;
    sky::SimProcess process(options);
    sky::SimAutoplayHost host(process);
    sky::AutoplaySettings settings;
    settings.frameLimit = 3600;
    settings.printCodes = true;
    std::mt19937_64 aim(1);
    return sky::PlayAutoplayRun(host, settings, aim, 1).code;
  }();
  return code;
}

void BM_GhostTrackOfAMinute(benchmark::State& state) {
  sky::RunRecord record;
  std::string why;
  if (!sky::DecodeRunCode(MinuteCode(), record, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  sky::SimOptions options;
  sky::SimProcess process(options);  // the game the ghost is made beside
  for (auto _ : state) {
    sky::GhostTrack ghost = sky::GhostTrack::Simulate(process.content(), record);
    benchmark::DoNotOptimize(ghost.poses().data());
  }
  state.counters["steps"] = record.steps;
}
BENCHMARK(BM_GhostTrackOfAMinute)->Unit(benchmark::kMillisecond);

void BM_RunCodeDecodeAMinute(benchmark::State& state) {
  const std::string& code = MinuteCode();
  sky::RunRecord record;
  std::string why;
  for (auto _ : state) benchmark::DoNotOptimize(sky::DecodeRunCode(code, record, why));
  state.counters["chars"] = static_cast<double>(code.size());
}
BENCHMARK(BM_RunCodeDecodeAMinute);

}  // namespace
