#include "app/desktop_options.h"

#include <limits>
#include <string>

#include "platform/services/arg_reader.h"

namespace sky {

const char* DesktopUsage() {
  static const std::string usage =
      std::string("usage: skyhop [options]\n"
                  "  --content DIR       read scenes and assets from DIR\n"
                  "  --prefs FILE        keep saved progress in FILE (default: the user's data folder)\n"
                  "  --seed N            seed the random numbers (default: from the clock)\n"
                  "  --fullscreen        start full screen (F11 toggles)\n"
                  "  --windowed          start in a window (the default)\n"
                  "  --scene NAME        start in scene NAME instead of the first one\n"
                  "  --screenshot FILE   run --frames N frames (default 1), save the window as PNG, quit\n"
                  "  --frames N\n") +
      kAutoplayUsage +
      "  --input HOW         how the bot presses: touch (default), mouse or keys\n"
      "  --unpaced           draw frames as fast as possible (each still 1/60 s of game)\n"
      "  --frame-stats       on quitting, print frame times as one JSON line\n"
      "  --verbose           print the game's debug log, not only its problems\n"
      "  --help\n";
  return usage.c_str();
}

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  ArgReader r(args);
  bool ok = true;
  while (ok && r.Next()) {
    if (r.Is("--help") || r.Is("-h")) {
      out.help = true;
    } else if (r.Is("--fullscreen")) {
      out.fullscreen = true;
    } else if (r.Is("--windowed")) {
      out.fullscreen = false;
    } else if (r.Is("--unpaced")) {
      out.unpaced = true;
    } else if (r.Is("--frame-stats")) {
      out.frameStats = true;
    } else if (r.Is("--verbose")) {
      out.verbose = true;
    } else if (r.Is("--content")) {
      ok = r.Text(out.contentDir);
    } else if (r.Is("--prefs")) {
      ok = r.Text(out.prefsFile);
    } else if (r.Is("--scene")) {
      ok = r.Text(out.scene);
    } else if (r.Is("--screenshot")) {
      ok = r.Text(out.screenshot);
    } else if (r.Is("--seed")) {
      uint64_t seed = 0;
      ok = r.Number(seed, uint64_t{0}, std::numeric_limits<uint64_t>::max());
      out.seed = seed;
    } else if (r.Is("--frames")) {
      ok = r.Number(out.frames, 1, 1000000);
    } else if (r.Is("--input")) {
      int how = 0;
      ok = r.Choice({"touch", "mouse", "keys"}, how);
      out.input = static_cast<AutoplayInput>(how);
    } else if (!TakeAutoplayOption(r, out.autoplay, ok)) {
      ok = r.FailUnknown();
    }
  }
  if (ok) ok = CheckAutoplayOptions(r, out.autoplay);
  if (ok && out.autoplay.runs > 0 && !out.screenshot.empty())
    ok = r.Fail("--autoplay and --screenshot do not go together");
  error = r.error();
  return ok;
}

}  // namespace sky
