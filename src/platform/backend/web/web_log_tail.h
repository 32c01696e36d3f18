// WebLogTail: the game's log on the web. Problems go to the browser console, debug lines only
// when the page asks for them; the last few hundred lines are kept for the test hook to read
// back, so a long session never grows the log without bound.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/log.h"

namespace sky {


class WebLogTail {
 public:
  static constexpr size_t kKeptLines = 256;

  // Routes `log` here; `log` must not outlive this object.
  void Attach(Log& log);
  void Add(std::string_view line, LogLevel level);
  // The kept lines, oldest first; they are dropped from here.
  std::vector<std::string> Take();

 private:
  std::deque<std::string> lines_;
};

}  // namespace sky
