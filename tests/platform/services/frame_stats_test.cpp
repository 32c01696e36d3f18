#include "platform/services/frame_stats.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(FrameStatsTest, PercentilesByNearestRank) {
  FrameStats none;
  EXPECT_EQ(none.Summarise().count, 0u);
  EXPECT_EQ(none.Summarise().p99, 0.0);

  // 1 … 200 ms in a shuffled order: the median is the 100th value, the 99th percentile the 198th.
  FrameStats s;
  for (int i = 0; i < 200; ++i) s.Add(((i * 77) % 200 + 1) / 1000.0);
  const FrameStats::Summary sum = s.Summarise();
  EXPECT_EQ(sum.count, 200u);
  EXPECT_NEAR(sum.median, 0.100, 1e-6);
  EXPECT_NEAR(sum.p99, 0.198, 1e-6);
  EXPECT_NEAR(sum.max, 0.200, 1e-6);
  EXPECT_NEAR(sum.mean, 0.1005, 1e-6);

  // One long frame among many short ones shows in the worst case, not the median.
  FrameStats spike;
  for (int i = 0; i < 99; ++i) spike.Add(0.016);
  spike.Add(0.5);
  EXPECT_NEAR(spike.Summarise().median, 0.016, 1e-6);
  EXPECT_NEAR(spike.Summarise().p99, 0.016, 1e-6);
  EXPECT_NEAR(spike.Summarise().max, 0.5, 1e-6);
}

}  // namespace
}  // namespace sky
