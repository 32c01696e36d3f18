// FrameStats: a series of frame durations and the figures a frame-pacing claim needs (median,
// 99th percentile, worst). Keeps every sample: a ten-minute session at 60 Hz is 36,000 floats.
#pragma once

#include <cstddef>
#include <vector>

namespace sky {

class FrameStats {
 public:
  struct Summary {
    size_t count = 0;
    double median = 0;  // seconds
    double p99 = 0;
    double max = 0;
    double mean = 0;
  };

  void Add(double seconds) { samples_.push_back(static_cast<float>(seconds)); }
  size_t count() const { return samples_.size(); }
  // Percentiles by nearest rank; all zero without samples.
  Summary Summarise() const;

 private:
  std::vector<float> samples_;
};

}  // namespace sky
