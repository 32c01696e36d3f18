// Autoplay: a bot that plays whole runs of a level the way a player would, through the jump
// button only. Before each jump it reads where it stands and where the next platform will be,
// solves the flight for the hold time, and holds the button that long. Lower skill adds aiming
// noise. It is how the levels are checked for playability and how whole runs are profiled.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "autoplay/autoplay_host.h"

namespace sky {

struct AutoplaySettings {
  int level = 1;         // 1 … 10: the scene "LevelLL"
  double skill = 1.0;    // 0 … 1; 1 aims perfectly
  int frameLimit = 7200;  // a run that lasts this long ends as a "timeout"
  int stopAtScore = 0;   // above 0: the run ends as soon as its score reaches this
  bool trace = false;    // each plan as a line on standard error
  bool printCodes = false;  // each run's line carries its run code
};

struct AutoplayRun {
  int run = 0;
  int level = 0;
  int score = 0;
  int coins = 0;  // coin landings of the run
  int goal = 0;   // the level's goal, from its scoring
  uint64_t frames = 0;
  double longestWait = 0;  // seconds: the longest stretch of the run without a scoring landing
  std::string end;  // "dead", "chaser", "timeout" ("goal" with stopAtScore; "quit": the host closed)
  std::string code;  // the run's code, kept only when asked for
};

struct RunRecord;

// Plays one run: loads the level afresh (as "Play Again" does) and plays it to its end.
// `aim` supplies the aiming noise.
AutoplayRun PlayAutoplayRun(AutoplayHost& host, const AutoplaySettings& settings, std::mt19937_64& aim,
                            int runNumber);

// Plays a recorded run back (its saves set aside) and measures it as the bot measures its own:
// the same run line, run number 1, for the same run.
AutoplayRun PlayRecordedRun(AutoplayHost& host, const RunRecord& record);

nlohmann::json ToJson(const AutoplayRun& run);

// Plays `runs` runs, printing each as a JSON line to `out` and then a summary line (runs, mean,
// median, max, level, goal, skill). Stops early when the host closes. The aiming noise is
// seeded from `seed`.
void PlayAutoplayRuns(AutoplayHost& host, const AutoplaySettings& settings, int runs, uint64_t seed,
                      std::ostream& out);

}  // namespace sky
