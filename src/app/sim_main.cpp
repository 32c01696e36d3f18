// skyhop-sim: the game on the headless backend, driven by a scenario script.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/services/file_pref_store.h"
#include "sim/scenario_runner.h"
#include "sim/sim_process.h"
#include "sim/sim_options.h"

int main(int argc, char** argv) {
  using namespace sky;
  SimCommandLine cl;
  std::string error;
  // Skips argv[0], the program's own name. A bad command line ends with code 2, as do a refused
  // preferences path, an unreadable script and a script error; failed content or exhausted memory
  // gives 1.
  if (!ParseSimCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
    std::fprintf(stderr, "skyhop-sim: %s\n%s", error.c_str(), SimUsage());
    return 2;
  }
  if (cl.help) {
    std::fputs(SimUsage(), stdout);
    std::fputs(ScenarioRunner::Help().c_str(), stdout);
    return 0;
  }
  // An empty path skips the check, and a refused one stops here, before a SimProcess is built on
  // it.
  if (std::string refusal = cl.options.prefsFile.empty() ? "" : FilePrefStore::CheckPath(cl.options.prefsFile);
      !refusal.empty()) {
    std::fprintf(stderr, "skyhop-sim: %s\n", refusal.c_str());
    return 2;
  }
  try {
    SimProcess process(cl.options);
    // Autoplay wins over a replay, and both over a script. They return from inside the try, so the
    // handlers below cover them too.
    if (cl.autoplay.runs > 0) return RunAutoplay(process, cl);
    if (cl.replayGiven) return RunReplay(process, cl);
    // Flushed line by line, so a program reading through a pipe gets each line at once.
    ScenarioRunner runner(process, [](const std::string& line) { std::cout << line << '\n' << std::flush; });
    // No script name, or "-", reads the scenario from standard input.
    if (cl.script.empty() || cl.script == "-") {
      runner.Run(std::cin);
    } else {
      std::ifstream in(cl.script);
      if (!in) {
        std::fprintf(stderr, "skyhop-sim: cannot read %s\n", cl.script.c_str());
        return 2;
      }
      runner.Run(in);
    }
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "skyhop-sim: %s\n", e.what());
    return 2;
  } catch (const ContentError& e) {
    std::fprintf(stderr, "skyhop-sim: %s", e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fputs("skyhop-sim: out of memory\n", stderr);
    return 1;
  }
  return 0;
}
