// Log: the game's log. Plain lines of two kinds: debug lines, which tell what the game is doing,
// and problems, which someone running the program should hear of. The sink is replaceable so
// tests and the simulator can capture what the game writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { kDebug, kProblem };

class Log {
 public:
  using Sink = std::function<void(std::string_view line, LogLevel level)>;

  void Write(std::string_view line) { Add(line, LogLevel::kDebug); }
  void Problem(std::string_view line) { Add(line, LogLevel::kProblem); }
  // Replaces where lines go (default: standard error). An empty sink drops lines.
  void SetSink(Sink sink);
  // Without a sink of its own: false keeps debug lines off standard error (problems still go
  // there). They are captured either way.
  void SetVerbose(bool on) { verbose_ = on; }
  // Lines are also kept until taken, so dumps and tests can read them back.
  void SetCapture(bool on) { capture_ = on; }
  std::vector<std::string> TakeCaptured();
  const std::vector<std::string>& captured() const { return captured_; }

 private:
  void Add(std::string_view line, LogLevel level);

  Sink sink_;
  bool hasCustomSink_ = false;
  bool verbose_ = true;
  bool capture_ = false;
  std::vector<std::string> captured_;
};

}  // namespace sky
