/*
 * Lets the autoplay code drive a SimProcess by forwarding its calls to the process's engine, log
 * and UiInput, and holds the two command-line modes built on that. Results go to standard output
 * as JSON, and a refused run code goes to standard error, so output stays parseable.
 */
#include "sim/sim_autoplay_host.h"

#include <iostream>

#include "autoplay/autoplay.h"
#include "platform/ui/ui_input.h"
#include "run/run_code.h"
#include "sim/sim_options.h"
#include "sim/sim_process.h"

namespace sky {

Engine& SimAutoplayHost::engine() { return process_.engine(); }

Log& SimAutoplayHost::log() { return process_.log(); }

bool SimAutoplayHost::Frame() {
  // A fixed frame time, so the result does not depend on the speed of the machine.
  process_.Frame(1.0 / 60);
  return true;
}

void SimAutoplayHost::Press(Object& button) { process_.engine().Use<UiInput>().PressObject(button); }

void SimAutoplayHost::Release(Object& button) { process_.engine().Use<UiInput>().ReleaseObject(button); }

int RunReplay(SimProcess& process, const SimCommandLine& cl) {
  RunRecord record;
  std::string why;
  // Decoded before a host exists, so a bad code returns 2 with no frame played.
  if (!DecodeRunCode(cl.replay, record, why)) {
    std::cerr << "skyhop-sim: " << why << '\n';
    return 2;
  }
  SimAutoplayHost host(process);
  std::cout << ToJson(PlayRecordedRun(host, record)).dump() << '\n' << std::flush;
  return 0;
}

int RunAutoplay(SimProcess& process, const SimCommandLine& cl) {
  SimAutoplayHost host(process);
  PlayAutoplayRuns(host, cl.autoplay.settings, cl.autoplay.runs, cl.options.seed, std::cout);
  return 0;
}

}  // namespace sky
