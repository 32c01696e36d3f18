#include "platform/backend/web/web_log_tail.h"

#include <cstdio>

#include "platform/services/log.h"

namespace sky {

void WebLogTail::Attach(Log& log) {
  log.SetSink([this](std::string_view line, LogLevel level) { Add(line, level); });
}

void WebLogTail::Add(std::string_view line, LogLevel level) {
  // Standard error is the page's console.warn; standard output its console.log, which the
  // page passes on only when asked to (the "log" flag in its address).
  std::fprintf(level == LogLevel::kProblem ? stderr : stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
  lines_.emplace_back(line);
  while (lines_.size() > kKeptLines) lines_.pop_front();
}

std::vector<std::string> WebLogTail::Take() {
  std::vector<std::string> out(lines_.begin(), lines_.end());
  lines_.clear();
  return out;
}

}  // namespace sky
