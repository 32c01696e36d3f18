/*
 * Turns the command line into a DesktopOptions. ParseDesktopOptions walks the arguments with one
 * ArgReader, writes values into `out` as it meets them and stops at the first failure.
 * Combinations are checked only after the whole line has been read, so the order of the options
 * does not affect them. On failure `out` may be partly filled, and `error` carries the reader's
 * message.
 */
#include "app/desktop_options.h"

#include <limits>
#include <string>

#include "platform/core/whole_number.h"
#include "platform/services/arg_reader.h"
#include "run/daily_course.h"

namespace sky {

// Splits at the first x or X: "1280x720" gives 1280 and 720, while "x720" and "1280x" are refused
// before any number is parsed. `width` and `height` are written only once both halves have passed,
// so a refused size leaves them as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  // The longest plain size in range, 8192x8192, has nine characters, so the limit of 11 turns away
  // only overlong text.
  if (x == std::string::npos || x == 0 || x + 1 >= text.size() || text.size() > 11) return false;
  int parsed[2] = {0, 0};
  const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
  for (int i = 0; i < 2; ++i)
    if (!ParseWhole(parts[i], parsed[i]) || parsed[i] < 64 || parsed[i] > 8192) return false;
  width = parsed[0];
  height = parsed[1];
  return true;
}

const char* DesktopUsage() {
  // Static because the caller gets a pointer into this string, which must outlive the call; it is
  // built once, on first use.
  static const std::string usage =
      std::string("usage: skyhop [options]\n"
                  "  --content DIR       read scenes and assets from DIR\n"
                  "  --prefs FILE        keep saved progress in FILE (default: the user's data folder)\n"
                  "  --seed N            seed the random numbers (default: from the clock)\n"
                  "  --date YYYY-MM-DD   play as if the local date were this one (the clock still runs)\n"
                  "  --daily             start in the daily course\n"
                  "  --fullscreen        start full screen (F11 toggles)\n"
                  "  --windowed          start in a window (the default)\n"
                  "  --size WxH          window size in points (default 450x800); screenshots keep it\n"
                  "  --scene NAME        start in scene NAME instead of the first one\n"
                  "  --screenshot FILE   run --frames N frames (default 1), save the window as PNG, quit\n"
                  "  --frames N\n") +
      kAutoplayUsage +
      "  --watch CODE        play back a shared run, print its run line when it ends\n"
      "  --quit-at-end       with --watch: quit then\n"
      "  --input HOW         how the bot presses: touch (default), mouse, keys or pad\n"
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
      // Of --fullscreen and --windowed, the one given last wins.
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
    } else if (r.Is("--size")) {
      std::string size;
      // r.Fail is reached only when a value was read but refused; if r.Text itself fails, its own
      // error stands.
      ok = r.Text(size) && (ParseWindowSize(size, out.width, out.height) ||
                            r.Fail("--size wants WIDTHxHEIGHT, each 64 to 8192, not \"" + size + "\""));
    } else if (r.Is("--screenshot")) {
      ok = r.Text(out.screenshot);
    } else if (r.Is("--seed")) {
      uint64_t seed = 0;
      ok = r.Number(seed, uint64_t{0}, std::numeric_limits<uint64_t>::max());
      // An optional, so --seed 0 counts as a given seed and does not fall back to the clock.
      out.seed = seed;
    } else if (r.Is("--date")) {
      std::string date;
      ok = r.Text(date) && (DailyCourse::ParseDate(date, out.date) ||
                            r.Fail("--date wants a calendar date as YYYY-MM-DD, not \"" + date + "\""));
    } else if (r.Is("--daily")) {
      out.daily = true;
    } else if (r.Is("--watch")) {
      ok = r.Text(out.watch) && (!out.watch.empty() || r.Fail("--watch needs a run code"));
    } else if (r.Is("--quit-at-end")) {
      out.quitAtEnd = true;
    } else if (r.Is("--frames")) {
      ok = r.Number(out.frames, 1, 1000000);
    } else if (r.Is("--input")) {
      int how = 0;
      ok = r.Choice({"touch", "mouse", "keys", "pad"}, how);
      // The position in the list above is cast straight to the enum, so the names must stay in the
      // order of AutoplayInput's values.
      out.input = static_cast<AutoplayInput>(how);
    } else if (!TakeAutoplayOption(r, out.autoplay, ok)) {
      // Reached only when neither the chain above nor TakeAutoplayOption claims the argument.
      ok = r.FailUnknown();
    }
  }
  // Each check from here on runs only while `ok` holds, so the first conflict found is the one
  // reported.
  if (ok) ok = CheckAutoplayOptions(r, out.autoplay);
  if (ok && out.daily && (!out.scene.empty() || !out.watch.empty()))
    ok = r.Fail("--daily goes with neither --scene nor --watch");
  if (ok && out.quitAtEnd && out.watch.empty()) ok = r.Fail("--quit-at-end only goes with --watch");
  if (ok && !out.watch.empty() && out.autoplay.runs > 0) ok = r.Fail("--watch and --autoplay do not go together");
  if (ok && out.quitAtEnd && !out.screenshot.empty()) ok = r.Fail("--quit-at-end and --screenshot do not go together");
  if (ok && out.autoplay.runs > 0 && !out.screenshot.empty())
    ok = r.Fail("--autoplay and --screenshot do not go together");
  error = r.error();
  return ok;
}

}  // namespace sky
