#include "app/desktop_options.h"

#include <charconv>

namespace sky {

namespace {

template <class T>
bool Number(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

const char* DesktopUsage() {
  return "usage: skyhop [options]\n"
         "  --content DIR       read scenes and assets from DIR\n"
         "  --prefs FILE        keep saved progress in FILE (default: the user's data folder)\n"
         "  --seed N            seed the random numbers (default: from the clock)\n"
         "  --fullscreen        start full screen (F11 toggles)\n"
         "  --windowed          start in a window (the default)\n"
         "  --scene NAME        start in scene NAME instead of the first one\n"
         "  --screenshot FILE   run --frames N frames (default 1), save the window as PNG, quit\n"
         "  --frames N\n"
         "  --help\n";
}

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--windowed") {
      out.fullscreen = false;
    } else if (a == "--content") {
      if (!value(out.contentDir)) return false;
    } else if (a == "--prefs") {
      if (!value(out.prefsFile)) return false;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else if (a == "--seed") {
      uint64_t seed = 0;
      if (!value(v)) return false;
      if (!Number(v, seed)) {
        error = "--seed needs a whole number, not '" + v + "'";
        return false;
      }
      out.seed = seed;
    } else if (a == "--frames") {
      int frames = 0;
      if (!value(v)) return false;
      if (!Number(v, frames) || frames < 1 || frames > 1000000) {
        error = "--frames needs a number from 1 to 1000000, not '" + v + "'";
        return false;
      }
      out.frames = frames;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace sky
