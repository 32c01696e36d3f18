// ScenarioRunner: runs a scenario script against a SimProcess, one command a line. The
// commands and their help text (Help(), shown by `skyhop-sim --help`) come from one table in
// the source:
//
//   load SCENE | frames N [DT] | seconds S [DT] | press NAME | release NAME | click NAME
//   call TYPE.OPERATION | set TYPE.FIELD VALUE | pref-int KEY N | pref-text KEY TEXT
//   clock TICKS | clock +SECONDS | ad-ready PLACEMENT yes|no | ad-result finished|skipped|failed
//   ad-close | restart | kill | dump
//
// `#` starts a comment. NAME and TEXT run to the end of the line. A malformed line stops the
// run with a message naming its number.
#pragma once

#include <functional>
#include <istream>
#include <stdexcept>
#include <string>

#include "sim/sim_process.h"

namespace sky {

class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

class ScenarioRunner {
 public:
  using Output = std::function<void(const std::string&)>;
  ScenarioRunner(SimProcess& process, Output output) : process_(process), output_(std::move(output)) {}

  // Throws ScriptError on the first malformed line.
  void Run(std::istream& script);
  void RunLine(const std::string& line, int number);
  // One line per command, from the same table RunLine dispatches on.
  static std::string Help();

 private:
  SimProcess& process_;
  Output output_;
};

}  // namespace sky
