// skyhop-bench-table: turns Google Benchmark's JSON (run with --benchmark_repetitions) and the
// report script's own measurements into one Markdown table: median and spread of every row.
//
//   skyhop-bench-table BENCH.json [EXTRA.tsv]
//
// EXTRA.tsv: one measurement a line, "label<TAB>kind<TAB>value value …", kind being
// "seconds", "fps", "kb" or "ratio". Rows appear in the order of the table below; benchmarks it does
// not name follow under their own names, so a new benchmark is never left out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// The kind tells Format which unit a stored number is in: kSeconds holds seconds and kKb holds
// kilobytes, while kFps and kRatio are printed as they stand. A new kind needs a case in Format,
// and a word in main's reading of the extra file if it is to be usable there.
enum class Kind { kSeconds, kFps, kKb, kRatio };

// One line of the finished table, whichever source it came from. main fills all the rows first and
// prints them afterwards, so the search for the slowest cost can go over the same list.
struct Row {
  std::string label;
  // Applies to every number in `values`; numbers of different kinds must not be compared, which is
  // why the search at the end of main takes kSeconds only.
  Kind kind = Kind::kSeconds;
  // Only rows made from kNamed can set this. Ratio rows, benchmarks under their own names and
  // extra measurements keep false and so stay out of the closing "slowest" line.
  bool inFrame = false;
  // One number per repetition, in the kind's unit. It may be empty, and PrintRow then writes "no
  // data" or the error in place of figures.
  std::vector<double> values;
  // When not empty it wins over `values`: PrintRow shows the failure even if some repetitions did
  // give numbers.
  std::string error;
};

// Repetitions of one benchmark, by repetition index.
struct Series {
  // Real time, already turned into seconds. The repetition index is kept as the key so that a
  // ratio can divide two benchmarks' times from the same repetition.
  std::map<int, double> seconds;
  // Counter name first, then repetition index.
  std::map<std::string, std::map<int, double>> counters;
  // Message of a repetition that failed; a later failure of the same benchmark replaces it, and a
  // later success does not clear it.
  std::string error;
};

// Brings Google Benchmark's time units to seconds, so 250 with "us" becomes 0.00025. "s", and any
// unit not listed here, passes through unchanged.
double ToSeconds(double v, const std::string& unit) {
  if (unit == "ns") return v * 1e-9;
  if (unit == "us") return v * 1e-6;
  if (unit == "ms") return v * 1e-3;
  return v;
}

// Drops the repetition indices and keeps the numbers, in rising order of index because the map is
// sorted by its key.
std::vector<double> Values(const std::map<int, double>& byRep) {
  std::vector<double> v;
  for (const auto& [rep, x] : byRep) v.push_back(x);
  return v;
}

// Takes a copy because it sorts, so the caller's list keeps its order. The list must not be empty:
// with no element the even branch would read before the start, and both callers check first.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  // An odd count has a middle element, an even one takes the mean of the two around the middle: 1,
  // 3, 4 gives 3, and 1, 2, 3, 4 gives 2.5.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Picks the largest unit in which the number is at least 1 and prints three significant digits:
// 0.0123 becomes "12.3 ms" and 0.00025 becomes "250 µs". Whatever is below a microsecond, zero
// included, is given in ns.
std::string FormatSeconds(double s) {
  char buf[64];
  // The unit is chosen by size alone, so a negative time gets the same unit as its positive twin
  // and keeps its sign in the text.
  double a = std::fabs(s);
  if (a >= 1)
    std::snprintf(buf, sizeof buf, "%.3g s", s);
  else if (a >= 1e-3)
    std::snprintf(buf, sizeof buf, "%.3g ms", s * 1e3);
  else if (a >= 1e-6)
    std::snprintf(buf, sizeof buf, "%.3g µs", s * 1e6);
  else
    std::snprintf(buf, sizeof buf, "%.3g ns", s * 1e9);
  return buf;
}

// Turns a stored number into a table cell, unit included. PrintRow uses it for the median, the
// minimum and the maximum alike, so the cells of a row share one kind.
std::string Format(double v, Kind kind) {
  char buf[64];
  switch (kind) {
    case Kind::kSeconds:
      return FormatSeconds(v);
    case Kind::kFps:
      std::snprintf(buf, sizeof buf, "%.0f frames/s", v);
      return buf;
    case Kind::kKb:
      // The stored figure is in kilobytes, so 2048 is printed as "2.0 MB".
      std::snprintf(buf, sizeof buf, "%.1f MB", v / 1024);
      return buf;
    case Kind::kRatio:
      std::snprintf(buf, sizeof buf, "%.2f×", v);
      return buf;
  }
  // The four kinds all return above; this only gives the function a result for a value outside the
  // enum.
  return {};
}

// The rows the report names, by benchmark; "*" ends a prefix that stands for a whole family.
// `inFrame`: a cost paid inside one frame of play, where it competes with the frame budget.
struct Named {
  // Shown as it is for an exact name. For a "*" entry main appends the part of the benchmark's
  // name that the star stood for, so such labels end in a space.
  const char* label;
  // Has to equal the run name in the JSON letter for letter, with arguments and suffixes such as
  // "/iterations:5"; changing those where the benchmark is registered means changing them here
  // too.
  const char* benchmark;
  bool inFrame = false;
  const char* counter = nullptr;  // a counter instead of the time
  // Has to be set along with `counter` when the counter is not a time: main copies it to the row
  // without looking at the counter.
  Kind kind = Kind::kSeconds;
};

// Order matters twice: it is the order of the rows, and a "*" entry takes only benchmarks that no
// earlier entry has used. Exact entries therefore stand before their family's star. An entry that
// matches nothing in the JSON gives no row, and two entries may name the same benchmark, as the
// autoplay ones do to show its time and its counter.
const Named kNamed[] = {
    {"Content folder read and checked (once at start)", "BM_ContentLibraryLoad"},
    {"The first screen's pictures decoded and their edges bled (once at start, on a worker)",
     "BM_FirstScreenPicturesRead"},
    {"Scene load: ", "BM_SceneLoad/*", true},
    {"Gameplay frame, Level01, at the start of a run", "BM_GameplayFrame/Level01/landings:0/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level01, after 100 landings", "BM_GameplayFrame/Level01/landings:100/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level01, after 1,000 landings", "BM_GameplayFrame/Level01/landings:1000/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level01, after 10,000 landings", "BM_GameplayFrame/Level01/landings:10000/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level01, static platforms only, at the start",
     "BM_GameplayFrame/Level01/landings:0/mixed:0/iterations:50000", true},
    {"Gameplay frame, Level01, static platforms only, after 100 landings",
     "BM_GameplayFrame/Level01/landings:100/mixed:0/iterations:50000", true},
    {"Gameplay frame, Level01, static platforms only, after 1,000 landings",
     "BM_GameplayFrame/Level01/landings:1000/mixed:0/iterations:50000", true},
    {"Gameplay frame, Level01, static platforms only, after 10,000 landings",
     "BM_GameplayFrame/Level01/landings:10000/mixed:0/iterations:50000", true},
    {"Gameplay frame, Level10, at the start of a run", "BM_GameplayFrame/Level10/landings:0/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level10, after 100 landings", "BM_GameplayFrame/Level10/landings:100/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level10, after 1,000 landings", "BM_GameplayFrame/Level10/landings:1000/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level10, after 10,000 landings", "BM_GameplayFrame/Level10/landings:10000/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level01, after 100,000 landings", "BM_GameplayFrame/Level01/landings:100000/mixed:1/iterations:50000", true},
    {"Gameplay frame, Level10, after 100,000 landings", "BM_GameplayFrame/Level10/landings:100000/mixed:1/iterations:50000", true},
    {"Gameplay frame, ", "BM_GameplayFrame/*", true},
    {"Gameplay frame, everything awake, Level01, at the start of a run",
     "BM_GameplayFrameAllAwake/Level01/landings:0/mixed:1/iterations:300", true},
    {"Gameplay frame, everything awake, Level01, after 10,000 landings",
     "BM_GameplayFrameAllAwake/Level01/landings:10000/mixed:1/iterations:300", true},
    {"Gameplay frame, everything awake, Level10, at the start of a run",
     "BM_GameplayFrameAllAwake/Level10/landings:0/mixed:1/iterations:300", true},
    {"Gameplay frame, everything awake, Level10, after 10,000 landings",
     "BM_GameplayFrameAllAwake/Level10/landings:10000/mixed:1/iterations:300", true},
    {"Gameplay frame, everything awake, ", "BM_GameplayFrameAllAwake/*", true},
    // The run's feedback busy (dust, sparkles, coin flights, pops): compare with the plain
    // frames above at the same number of landings.
    {"Gameplay frame, Level01, effects busy, at the start of a run", "BM_GameplayFrameWithEffects/landings:0", true},
    {"Gameplay frame, Level01, effects busy, after 100 landings", "BM_GameplayFrameWithEffects/landings:100", true},
    // The frame and its twin's step taken in turns within one benchmark: the steadier figure on
    // a shared machine.
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level01 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level01/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level02 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level02/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level03 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level03/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level04 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level04/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level05 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level05/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level06 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level06/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level07 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level07/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level08 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level08/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level09 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level09/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, taken in turns (median turn), Level10 (goal ≤ 1.2×)",
     "BM_GameplayFrameOverTwin/Level10/iterations:2000/manual_time", false, "ratio", Kind::kRatio},
    // A long course's frame and a fresh one taken in turns, two runs side by side.
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level01 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level01/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level02 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level02/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level03 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level03/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level04 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level04/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level05 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level05/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level06 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level06/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level07 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level07/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level08 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level08/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level09 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level09/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 10,000 landings ÷ at the start, taken in turns, Level10 (goal ≤ 1.5×)",
     "BM_GameplayGrowthInTurns/Level10/landings:10000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 100,000 landings ÷ at the start, taken in turns, Level01 (goal ≤ 2×)",
     "BM_GameplayGrowthInTurns/Level01/landings:100000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Gameplay frame after 100,000 landings ÷ at the start, taken in turns, Level10 (goal ≤ 2×)",
     "BM_GameplayGrowthInTurns/Level10/landings:100000/iterations:250/manual_time", false, "ratio", Kind::kRatio},
    {"Raw Box2D step of a copy of the Level01 frame's world, at the start of a run",
     "BM_GameplayTwinStep/Level01/landings:0/mixed:1", true},
    {"Raw Box2D step of a copy of the Level10 frame's world, at the start of a run",
     "BM_GameplayTwinStep/Level10/landings:0/mixed:1", true},
    {"Daily frame without the ghost (standing on the day's course)", "BM_DailyFrame/ghost:0", true},
    {"Daily frame with the ghost of a two-minute best try", "BM_DailyFrame/ghost:1", true},
    {"Re-play of a two-minute best try into a ghost track (once, as the try's scene is made)",
     "BM_DailyGhostStart/iterations:3"},
    {"Physics step, 100 platforms, our engine", "BM_PhysicsStep/100", true},
    {"Physics step, 100 platforms, raw Box2D, same bodies", "BM_PhysicsStepRawBox2D/100", true},
    {"Physics step, 1,000 platforms, our engine", "BM_PhysicsStep/1000", true},
    {"Physics step, 1,000 platforms, raw Box2D, same bodies", "BM_PhysicsStepRawBox2D/1000", true},
    {"Physics step, 10,000 platforms, our engine", "BM_PhysicsStep/10000", true},
    {"Physics step, 10,000 platforms, raw Box2D, same bodies", "BM_PhysicsStepRawBox2D/10000", true},
    {"Physics step, 100 platforms, raw Box2D, a body per platform", "BM_PhysicsStepRawBox2DBodyPerPlatform/100", true},
    {"Physics step, 1,000 platforms, raw Box2D, a body per platform", "BM_PhysicsStepRawBox2DBodyPerPlatform/1000",
     true},
    {"Physics step, 10,000 platforms, raw Box2D, a body per platform",
     "BM_PhysicsStepRawBox2DBodyPerPlatform/10000", true},
    {"Engine frame, no objects", "BM_EngineFrameIdle/components:0/hook:0", true},
    {"Engine frame, 1,000 idle components without a frame hook", "BM_EngineFrameIdle/components:1000/hook:0", true},
    {"Engine frame, 10,000 idle components without a frame hook", "BM_EngineFrameIdle/components:10000/hook:0",
     true},
    {"Engine frame, 1,000 idle components with an empty frame hook", "BM_EngineFrameIdle/components:1000/hook:1",
     true},
    {"Engine frame, 10,000 idle components with an empty frame hook",
     "BM_EngineFrameIdle/components:10000/hook:1", true},
    {"UI: a button press every frame", "BM_UiPressEveryFrame", true},
    {"UI: collecting the draw list", "BM_UiCollectDrawList", true},
    {"One Flush() of the full store (65 keys)", "BM_FlushFullStore", true},
    {"Loading the full store", "BM_LoadFullStore"},
    {"Autoplay, Level01, a whole run (up to 7,200 frames)", "BM_AutoplayRun/level:1/iterations:5"},
    {"Autoplay, Level01, simulated frames per second", "BM_AutoplayRun/level:1/iterations:5", false,
     "simulated_fps", Kind::kFps},
    {"Autoplay, Level10, a whole run (up to 7,200 frames)", "BM_AutoplayRun/level:10/iterations:5"},
    {"Autoplay, Level10, simulated frames per second", "BM_AutoplayRun/level:10/iterations:5", false,
     "simulated_fps", Kind::kFps},
};

// Engine time over raw Box2D time, repetition by repetition (the two ran in the same process).
struct Ratio {
  const char* label;
  // Both names are looked up exactly; "*" has no meaning here.
  const char* numerator;
  const char* denominator;
};

// A pair is left out when either benchmark is absent from the JSON. Naming a benchmark here does
// not count as showing it, so one that appears in no kNamed entry still gets a row of its own.
const Ratio kRatios[] = {
    {"Physics step, 1,000 platforms: engine ÷ raw Box2D", "BM_PhysicsStep/1000", "BM_PhysicsStepRawBox2D/1000"},
    {"Physics step, 10,000 platforms: engine ÷ raw Box2D", "BM_PhysicsStep/10000", "BM_PhysicsStepRawBox2D/10000"},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, Level01 (goal ≤ 1.2×)",
     "BM_GameplayFrame/Level01/landings:0/mixed:1/iterations:50000", "BM_GameplayTwinStep/Level01/landings:0/mixed:1"},
    {"Gameplay frame at the start of a run ÷ the raw Box2D step of its copy, Level10 (goal ≤ 1.2×)",
     "BM_GameplayFrame/Level10/landings:0/mixed:1/iterations:50000", "BM_GameplayTwinStep/Level10/landings:0/mixed:1"},
    {"Daily frame with the ghost ÷ without it", "BM_DailyFrame/ghost:1", "BM_DailyFrame/ghost:0"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level01 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level01/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level01/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level02 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level02/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level02/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level03 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level03/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level03/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level04 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level04/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level04/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level05 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level05/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level05/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level06 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level06/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level06/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level07 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level07/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level07/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level08 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level08/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level08/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level09 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level09/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level09/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 10,000 landings ÷ at the start, Level10 (goal ≤ 1.5×)",
     "BM_GameplayFrame/Level10/landings:10000/mixed:1/iterations:50000", "BM_GameplayFrame/Level10/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 100,000 landings ÷ at the start, Level01 (goal ≤ 2×)",
     "BM_GameplayFrame/Level01/landings:100000/mixed:1/iterations:50000", "BM_GameplayFrame/Level01/landings:0/mixed:1/iterations:50000"},
    {"Gameplay frame after 100,000 landings ÷ at the start, Level10 (goal ≤ 2×)",
     "BM_GameplayFrame/Level10/landings:100000/mixed:1/iterations:50000", "BM_GameplayFrame/Level10/landings:0/mixed:1/iterations:50000"},
    {"Before far objects rested: gameplay frame after 10,000 landings ÷ at the start, Level01",
     "BM_GameplayFrameAllAwake/Level01/landings:10000/mixed:1/iterations:300", "BM_GameplayFrameAllAwake/Level01/landings:0/mixed:1/iterations:300"},
    {"Gameplay frame after 10,000 landings, everything awake ÷ far objects resting, Level01",
     "BM_GameplayFrameAllAwake/Level01/landings:10000/mixed:1/iterations:300", "BM_GameplayFrame/Level01/landings:10000/mixed:1/iterations:50000"},
    {"Before far objects rested: gameplay frame after 10,000 landings ÷ at the start, Level10",
     "BM_GameplayFrameAllAwake/Level10/landings:10000/mixed:1/iterations:300", "BM_GameplayFrameAllAwake/Level10/landings:0/mixed:1/iterations:300"},
    {"Gameplay frame after 10,000 landings, everything awake ÷ far objects resting, Level10",
     "BM_GameplayFrameAllAwake/Level10/landings:10000/mixed:1/iterations:300", "BM_GameplayFrame/Level10/landings:10000/mixed:1/iterations:50000"},
};

// Prints one Markdown line with five cells, matching the header main prints. A row that failed or
// has no numbers leaves the last three cells blank, so the table keeps its shape.
void PrintRow(const Row& r) {
  if (!r.error.empty() || r.values.empty()) {
    std::printf("| %s | %s | | | |\n", r.label.c_str(), r.error.empty() ? "no data" : ("failed: " + r.error).c_str());
    return;
  }
  const double med = Median(r.values);
  // These are iterators into the row's own list, so they stay good for the printing below.
  const auto [lo, hi] = std::minmax_element(r.values.begin(), r.values.end());
  // Half the distance between the extremes as a percentage of the median: 9, 10 and 12 give (12 -
  // 9) / 2 / 10, or ±15%. A median of zero would divide by zero, so the spread is then given as 0.
  const double spread = med != 0 ? (*hi - *lo) / 2 / std::fabs(med) * 100 : 0;
  std::printf("| %s | %s | %s … %s | ±%.1f%% | %zu |\n", r.label.c_str(), Format(med, r.kind).c_str(),
              Format(*lo, r.kind).c_str(), Format(*hi, r.kind).c_str(), spread, r.values.size());
}

}  // namespace

// Gathers the repetitions by benchmark, builds the rows from four sources in turn (kNamed,
// kRatios, the benchmarks left over, the extra file), then prints them. Returns 2 for wrong usage
// and 1 for unusable JSON; benchmarks that failed show in the table and still end in 0.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: skyhop-bench-table BENCH.json [EXTRA.tsv]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  // With exceptions turned off a parse error gives a discarded value instead of throwing. A file
  // that cannot be opened reads as empty input and ends in the same message.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("benchmarks")) {
    std::fprintf(stderr, "skyhop-bench-table: %s is not benchmark JSON\n", argv[1]);
    return 1;
  }

  // The map sorts by name, so the order in which benchmarks first appear in the JSON is kept here
  // for star families and left-over rows.
  std::vector<std::string> order;
  std::map<std::string, Series> series;
  for (const json& b : doc["benchmarks"]) {
    // Google Benchmark adds its own mean, median and similar entries after the repetitions. Taken
    // as samples they would distort the median and spread worked out here.
    if (b.value("run_type", "") == "aggregate") continue;
    const std::string name = b.value("run_name", b.value("name", ""));
    // Must come before series[name] below, which creates the entry and would make every name look
    // known.
    if (!series.count(name)) order.push_back(name);
    Series& s = series[name];
    // A failed repetition stores no time, but its message marks the whole benchmark as failed,
    // even when other repetitions went through.
    if (b.value("error_occurred", false)) {
      s.error = b.value("error_message", "error");
      continue;
    }
    // An entry without an index counts as repetition 0; two entries with the same name and index
    // would leave only the later time.
    const int rep = b.value("repetition_index", 0);
    s.seconds[rep] = ToSeconds(b.value("real_time", 0.0), b.value("time_unit", "ns"));
    // Google Benchmark writes user counters as plain fields beside its own, so every numeric field
    // that is not one of the listed ones is taken as a counter. An extra field caught this way
    // does no harm, since counters are only looked up by name.
    for (auto it = b.begin(); it != b.end(); ++it)
      if (it.value().is_number() && it.key() != "real_time" && it.key() != "cpu_time" && it.key() != "iterations" &&
          it.key() != "repetition_index" && it.key() != "repetitions" && it.key() != "threads" &&
          it.key() != "family_index" && it.key() != "per_family_instance_index")
        s.counters[it.key()][rep] = it.value().get<double>();
  }

  std::vector<Row> rows;
  // Benchmarks that already have a row. It keeps star entries from repeating exact ones and tells
  // the third pass what is left over.
  std::set<std::string> used;
  for (const Named& n : kNamed) {
    std::string bench = n.benchmark;
    std::vector<std::string> names;
    if (bench.back() == '*') {
      const std::string prefix = bench.substr(0, bench.size() - 1);
      for (const auto& name : order)
        if (name.compare(0, prefix.size(), prefix) == 0 && !used.count(name)) names.push_back(name);
    } else if (series.count(bench)) {
      names.push_back(bench);
    }
    for (const auto& name : names) {
      const Series& s = series[name];
      Row r;
      r.label = bench.back() == '*' ? n.label + name.substr(bench.size() - 1) : n.label;
      r.kind = n.kind;
      r.inFrame = n.inFrame;
      r.error = s.error;
      // A counter the benchmark did not report leaves the list empty, and the row says "no data"
      // rather than falling back to the time.
      if (n.counter) {
        auto c = s.counters.find(n.counter);
        if (c != s.counters.end()) r.values = Values(c->second);
      } else {
        r.values = Values(s.seconds);
      }
      rows.push_back(r);
      used.insert(name);
    }
  }
  for (const Ratio& ratio : kRatios) {
    if (!series.count(ratio.numerator) || !series.count(ratio.denominator)) continue;
    const Series& below = series[ratio.denominator];
    Row r;
    r.label = ratio.label;
    r.kind = Kind::kRatio;
    // Divides repetition by repetition and lets PrintRow take the median of the quotients, which
    // is not the quotient of the medians: 3/2, 4/2 and 6/5 give 1.5, while the medians 4 and 2
    // would give 2.
    for (const auto& [rep, t] : series[ratio.numerator].seconds) {
      auto other = below.seconds.find(rep);
      // A repetition that is missing below, or took no time there, has no quotient and is dropped.
      // If none is left, the row is still added and says "no data".
      if (other != below.seconds.end() && other->second > 0) r.values.push_back(t / other->second);
    }
    rows.push_back(r);
  }
  // Left-over benchmarks show their time only; to show a counter, or to count as a cost within a
  // frame, a benchmark needs a kNamed entry.
  for (const auto& name : order) {
    if (used.count(name)) continue;
    Row r;
    r.label = name;
    r.error = series[name].error;
    r.values = Values(series[name].seconds);
    rows.push_back(r);
  }
  if (argc == 3) {
    // If this file cannot be opened, the loop reads no line and the table simply ends with the
    // benchmarks.
    std::ifstream extra(argv[2]);
    for (std::string line; std::getline(extra, line);) {
      std::istringstream fields(line);
      std::string label, kind, values;
      // Skips blank lines and lines with nothing after the label; a line with label and kind but
      // no values goes on and becomes a "not measured" row.
      if (!std::getline(fields, label, '\t') || !std::getline(fields, kind, '\t')) continue;
      std::getline(fields, values);
      Row r;
      r.label = label;
      // Any other word, "seconds" among them, is read as seconds.
      r.kind = kind == "fps" ? Kind::kFps : kind == "kb" ? Kind::kKb : kind == "ratio" ? Kind::kRatio : Kind::kSeconds;
      std::istringstream nums(values);
      // Stops at the first piece that is not a number and keeps those before it.
      for (double v; nums >> v;) r.values.push_back(v);
      // Text in place of numbers is taken as the reason: a values field of "no display" is printed
      // as "failed: no display".
      if (r.values.empty()) r.error = values.empty() ? "not measured" : values;
      rows.push_back(r);
    }
  }

  std::printf("| What | Median | Min … max | Spread | Runs |\n|---|---|---|---|---|\n");
  for (const Row& r : rows) PrintRow(r);

  // Points into `rows`, which must not grow from here on. The empty check in the condition comes
  // before Median, which needs at least one value, and the strict comparison keeps the earlier row
  // when two are equal.
  const Row* slowest = nullptr;
  for (const Row& r : rows)
    if (r.inFrame && r.kind == Kind::kSeconds && r.error.empty() && !r.values.empty() &&
        (!slowest || Median(r.values) > Median(slowest->values)))
      slowest = &r;
  // Without any usable in-frame time there is no closing line.
  if (slowest)
    std::printf("\nSlowest cost paid within one frame: %s, %s (a frame at 60 Hz has 16.7 ms).\n",
                slowest->label.c_str(), Format(Median(slowest->values), Kind::kSeconds).c_str());
  return 0;
}
