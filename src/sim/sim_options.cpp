/*
 * Turns the argument list into a SimCommandLine in one pass, then checks the combinations that
 * only the full list can show. The first failure clears `ok`, which ends the loop and skips the
 * later checks, and the reader's message is handed back through `error`. On failure `out` may be
 * partly filled, so callers should use it only when the result is true.
 */
#include "sim/sim_options.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/services/arg_reader.h"
#include "platform/services/clock.h"
#include "run/daily_course.h"

namespace sky {

const char* SimUsage() {
  return "usage: skyhop-sim [--script FILE] [--prefs FILE] [--seed N] [--content DIR] [--start SCENE]\n"
         "                  [--clock TICKS | --date YYYY-MM-DD] [--log] [--autoplay RUNS [--level L] [--skill S] [--print-codes]]\n"
         "                  [--replay CODE]\n"
         "Reads a scenario script (standard input without --script); see the README.\n";
}

bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error) {
  ArgReader r(args);
  constexpr uint64_t kAny = std::numeric_limits<uint64_t>::max();
  bool ok = true;
  while (ok && r.Next()) {
    if (r.Is("--help") || r.Is("-h")) {
      out.help = true;
    } else if (r.Is("--log")) {
      out.options.echoLog = true;
    } else if (r.Is("--script")) {
      ok = r.Text(out.script);
      // The error_code form does not throw: a path that cannot be examined counts as no folder
      // here and is left for whoever opens it.
      std::error_code ec;
      if (ok && std::filesystem::is_directory(out.script, ec))
        ok = r.Fail("--script needs a script file, and " + out.script + " is a folder");
    } else if (r.Is("--prefs")) {
      ok = r.Text(out.options.prefsFile);
    } else if (r.Is("--content")) {
      ok = r.Text(out.options.contentDir);
    } else if (r.Is("--start")) {
      ok = r.Text(out.options.startScene);
    } else if (r.Is("--seed")) {
      ok = r.Number(out.options.seed, uint64_t{0}, kAny);
    } else if (r.Is("--replay")) {
      ok = r.Text(out.replay);
      // Kept apart from the text, so an empty code still counts as a request to replay.
      out.replayGiven = true;
    } else if (r.Is("--clock")) {
      uint64_t ticks = 0;
      ok = r.Number(ticks, uint64_t{0}, kAny);
      // --clock and --date both write clockTicks, so the later one on the line wins.
      out.options.clockTicks = ticks;
    } else if (r.Is("--date")) {
      // Noon, so the clock that runs with the frames stays on that date for hours.
      std::string date;
      int32_t day = 0;
      ok = r.Text(date) && (DailyCourse::ParseDate(date, day) ||
                            r.Fail("--date wants a calendar date as YYYY-MM-DD, not \"" + date + "\""));
      // The day is packed as year, month and day digits: 20240315 gives 20240315 / 10000 = 2024,
      // then 202403 % 100 = 3, then 15.
      if (ok) out.options.clockTicks = TicksFromCivil(day / 10000, day / 100 % 100, day % 100, 12, 0, 0);
    } else if (!TakeAutoplayOption(r, out.autoplay, ok)) {
      // Reached only when the autoplay options did not claim the argument either; an autoplay
      // option with a bad value reports through `ok` instead.
      ok = r.FailUnknown();
    }
  }
  // Has to wait for the end of the loop, since options may come in any order.
  if (ok) ok = CheckAutoplayOptions(r, out.autoplay);
  if (ok && out.replayGiven && out.autoplay.runs > 0) ok = r.Fail("--replay and --autoplay do not go together");
  error = r.error();
  return ok;
}

}  // namespace sky
