/*
 * Sorts a copy of the samples and reads nearest-rank percentiles from it, so the recorded order
 * stays intact.
 */
#include "platform/services/frame_stats.h"

#include <algorithm>
#include <cmath>

namespace sky {

FrameStats::Summary FrameStats::Summarise() const {
  Summary s;
  s.count = samples_.size();
  if (samples_.empty()) return s;
  std::vector<float> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  auto rank = [&](double p) {
    // Ranks start at 1: for 10 samples, p = 0.99 gives ceil(9.9) = 10, index 9.
    const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return static_cast<double>(sorted[std::clamp<size_t>(k, 1, sorted.size()) - 1]);
  };
  s.median = rank(0.5);
  s.p99 = rank(0.99);
  s.max = sorted.back();
  double sum = 0;
  for (float v : sorted) sum += v;
  s.mean = sum / static_cast<double>(sorted.size());
  return s;
}

}  // namespace sky
