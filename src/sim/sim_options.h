// Command line of skyhop-sim.
#pragma once

#include <string>
#include <vector>

#include "sim/sim_process.h"

namespace sky {

struct SimCommandLine {
  SimOptions options;
  std::string script;  // empty or "-": standard input
  int autoplayRuns = 0;
  int autoplayLevel = 1;
  double autoplaySkill = 1.0;
  bool help = false;
};

bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error);
const char* SimUsage();
// Plays whole runs with the bot and prints one JSON line per run and a summary.
int RunAutoplay(SimProcess& process, const SimCommandLine& cl);

}  // namespace sky
