// Command line of skyhop-sim.
#pragma once

#include <string>
#include <vector>

#include "autoplay/autoplay_options.h"
#include "sim/sim_process.h"

namespace sky {

struct SimCommandLine {
  SimOptions options;
  std::string script;  // empty or "-": standard input
  AutoplayOptions autoplay;
  std::string replay;  // a run code to play back
  bool replayGiven = false;
  bool help = false;
};

bool ParseSimCommandLine(const std::vector<std::string>& args, SimCommandLine& out, std::string& error);
const char* SimUsage();
// Plays whole runs with the bot and prints one JSON line per run and a summary.
int RunAutoplay(SimProcess& process, const SimCommandLine& cl);
// Plays the run code back and prints its run line; 2 with the reason for a code that is not one.
int RunReplay(SimProcess& process, const SimCommandLine& cl);

}  // namespace sky
