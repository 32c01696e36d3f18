// Log: the debug log. Plain lines, no levels; the sink is replaceable so tests and the
// simulator can capture what the game writes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Log {
 public:
  using Sink = std::function<void(std::string_view)>;

  void Write(std::string_view line);
  // Replaces where lines go (default: standard error). An empty sink drops lines.
  void SetSink(Sink sink);
  // Lines are also kept until taken, so dumps and tests can read them back.
  void SetCapture(bool on) { capture_ = on; }
  std::vector<std::string> TakeCaptured();
  const std::vector<std::string>& captured() const { return captured_; }

 private:
  Sink sink_;
  bool hasCustomSink_ = false;
  bool capture_ = false;
  std::vector<std::string> captured_;
};

}  // namespace sky
