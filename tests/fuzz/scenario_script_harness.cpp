/*
 * Runs the input as a scenario script, one line at a time, in a simulated process with a fixed
 * clock and seed. FramesAsked works out the cost of a line before the runner sees it, so that
 * costly lines are left out and one input cannot take too long. A ScriptError is an accepted
 * answer to a bad line, provided it names that line.
 */
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "platform/core/probe_components.h"
#include "sim/scenario_runner.h"
#include "sim/sim_process.h"

namespace sky::fuzz {

namespace {

// How many frames a "frames" or "seconds" line would run, or -1 when the runner is to judge
// the line itself.
long FramesAsked(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::string cmd, count, dt;
  in >> cmd >> count >> dt;
  if (cmd != "frames" && cmd != "seconds") return -1;
  char* end = nullptr;
  double n = std::strtod(count.c_str(), &end);
  if (count.empty() || *end || !std::isfinite(n)) return -1;
  if (cmd == "seconds") {
    double step = 1.0 / 60;
    if (!dt.empty()) {
      step = std::strtod(dt.c_str(), &end);
      if (*end || !(step > 0)) return -1;
    }
    // "seconds 2" becomes 120 frames at the default step, and "seconds 1 0.01" becomes 100.
    n = std::round(n / step);
  }
  // Also true for NaN.
  if (!(n >= 0)) return -1;
  // Capped before the cast, because converting a double that does not fit a long is undefined. The
  // cap is still far above both limits.
  return n > 1e12 ? static_cast<long>(1e12) : static_cast<long>(n);
}

}  // namespace

std::string FeedScenarioScript(const uint8_t* data, size_t size) {
  test::ProbeLog().clear();
  SimOptions options;
  options.contentDir = std::string(SKYHOP_TEST_DATA) + "/core";
  options.clockTicks = 630000000000000000ull;
  options.seed = 3;
  std::string output;
  {
    SimProcess process(options);
    ScenarioRunner runner(process, [&output](const std::string& line) {
      output = line;
    });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int number = 0;
    long frames = 0;
    while (std::getline(script, line)) {
      ++number;
      long asked = FramesAsked(line);
      // A skipped line costs nothing: with 4900 frames spent, a line asking for 200 is passed over
      // but a later one asking for 100 still runs.
      if (asked > kMaxFramesPerLine || frames + asked > kMaxFramesPerInput) continue;
      // The -1 of a line left to the runner must not be taken off the sum.
      if (asked > 0) frames += asked;
      try {
        runner.RunLine(line, number);
      } catch (const ScriptError& e) {
        if (e.line() != number) return "an error named line " + std::to_string(e.line()) + " for line " + std::to_string(number);
      }
    }
  }
  test::ProbeLog().clear();
  return {};
}

}  // namespace sky::fuzz
