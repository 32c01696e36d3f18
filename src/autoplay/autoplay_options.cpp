/*
 * Parses the bot's command-line options one at a time and, after the last one, checks that
 * bot-only options came with a run count.
 */
#include "autoplay/autoplay_options.h"

#include "platform/services/arg_reader.h"

namespace sky {

const char* const kAutoplayUsage =
    "  --autoplay RUNS     the bot plays RUNS runs, one JSON line each and a summary, then quits\n"
    "  --level L           the level it plays, 1 to 10 (default 1)\n"
    "  --skill S           its aim, 0 to 1 (default 1: perfect)\n"
    "  --print-codes       each run's line also carries its run code, for --replay or --watch\n";

bool TakeAutoplayOption(ArgReader& r, AutoplayOptions& out, bool& ok) {
  if (r.Is("--autoplay")) ok = r.Number(out.runs, 1, 1000000);
  else if (r.Is("--level")) ok = r.Number(out.settings.level, 1, 10);
  else if (r.Is("--skill")) ok = r.Decimal(out.settings.skill, 0.0, 1.0);
  else if (r.Is("--print-codes")) out.settings.printCodes = true;
  else return false;
  // Only the first bot-only option is kept, so `--level 3 --skill 0.5` without `--autoplay` is
  // reported as `--level`. The check has to wait for the end because `--autoplay` may come later.
  if (out.botOnly.empty() && !r.Is("--autoplay")) out.botOnly = r.option();
  return true;
}

bool CheckAutoplayOptions(ArgReader& r, const AutoplayOptions& options) {
  if (options.runs > 0 || options.botOnly.empty()) return true;
  return r.Fail(options.botOnly + " only goes with --autoplay");
}

}  // namespace sky
