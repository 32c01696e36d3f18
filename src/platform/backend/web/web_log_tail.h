// WebLogTail: the game's log on the web. Every line goes to the browser console and the
// last few hundred are kept for the test hook to read back, so a long session never grows
// the log without bound.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Log;

class WebLogTail {
 public:
  static constexpr size_t kKeptLines = 256;

  // Routes `log` here; `log` must not outlive this object.
  void Attach(Log& log);
  void Add(std::string_view line);
  // The kept lines, oldest first; they are dropped from here.
  std::vector<std::string> Take();

 private:
  std::deque<std::string> lines_;
};

}  // namespace sky
