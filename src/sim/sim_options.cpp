#include "sim/sim_options.h"

#include <charconv>
#include <cstdlib>

namespace sky {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* SimUsage() {
  return "usage: skyhop-sim [--script FILE] [--prefs FILE] [--seed N] [--content DIR] [--start SCENE]\n"
         "                  [--clock TICKS] [--log] [--autoplay RUNS [--level L] [--skill S]]\n"
         "Reads a scenario script (standard input without --script); see the README.\n";
}

bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error) {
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
    } else if (a == "--log") {
      out.options.echoLog = true;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--prefs") {
      if (!value(out.options.prefsFile)) return false;
    } else if (a == "--content") {
      if (!value(out.options.contentDir)) return false;
    } else if (a == "--start") {
      if (!value(out.options.startScene)) return false;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, out.options.seed)) return error = "--seed needs a number", false;
    } else if (a == "--clock") {
      uint64_t ticks = 0;
      if (!value(v) || !ParseNumber(v, ticks)) return error = "--clock needs a tick count", false;
      out.options.clockTicks = ticks;
    } else if (a == "--autoplay") {
      if (!value(v) || !ParseNumber(v, out.autoplayRuns) || out.autoplayRuns < 1)
        return error = "--autoplay needs a number of runs", false;
    } else if (a == "--level") {
      if (!value(v) || !ParseNumber(v, out.autoplayLevel) || out.autoplayLevel < 1 || out.autoplayLevel > 10)
        return error = "--level needs 1 … 10", false;
    } else if (a == "--skill") {
      char* end = nullptr;
      if (!value(v)) return false;
      out.autoplaySkill = std::strtod(v.c_str(), &end);
      if (*end || !(out.autoplaySkill >= 0 && out.autoplaySkill <= 1)) return error = "--skill needs 0 … 1", false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace sky
