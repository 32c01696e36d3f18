/*
 * Captures each line before choosing between custom sink and standard error, so verbosity never
 * affects the capture.
 */
#include "platform/services/log.h"

#include <cstdio>

namespace sky {

void Log::Add(std::string_view line, LogLevel level) {
  if (capture_) captured_.emplace_back(line);
  if (hasCustomSink_) {
    if (sink_) sink_(line, level);
    return;
  }
  if (level == LogLevel::kDebug && !verbose_) return;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::SetSink(Sink sink) {
  sink_ = std::move(sink);
  // Set even for an empty sink, which must not fall back to standard error.
  hasCustomSink_ = true;
}

std::vector<std::string> Log::TakeCaptured() {
  std::vector<std::string> out;
  out.swap(captured_);
  return out;
}

}  // namespace sky
