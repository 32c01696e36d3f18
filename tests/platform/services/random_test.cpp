// The shared generator: the same numbers from every standard library (the web build's draws
// the course a desktop recorded), and a place in its sequence that two numbers give back.
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace sky {
namespace {

TEST(RandomTest, DrawsTheSameNumbersWhateverTheStandardLibrary) {
  // Written down from the desktop build; a library's own distribution would differ on the web.
  Random r(7);
  std::vector<int32_t> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(r.Index(20));
  EXPECT_EQ(drawn, (std::vector<int32_t>{15, 18, 2, 17, 2, 1, 16, 18}));
  EXPECT_FLOAT_EQ(r.Range(-2.5f, -1.3f), -2.1103797f);
  EXPECT_FLOAT_EQ(r.Range(0, 1), 0.405357301f);
  EXPECT_EQ(r.drawn(), 10u);
}

TEST(RandomTest, SeedAtStandsWhereTheDrawsLeftOff) {
  for (uint64_t drawn : {uint64_t{0}, uint64_t{1}, uint64_t{37}, uint64_t{5000}}) {
    SCOPED_TRACE(drawn);
    Random played(99);
    while (played.drawn() < drawn) played.Index(20);
    Random again;
    again.SeedAt(99, played.drawn());
    EXPECT_EQ(again.seed(), 99u);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(again.Index(1000), played.Index(1000));
      EXPECT_EQ(again.Range(-3, 3), played.Range(-3, 3));
    }
    EXPECT_EQ(again.drawn(), played.drawn());
  }
}

TEST(RandomTest, IndexStaysInItsRange) {
  Random r(3);
  for (int32_t n : {1, 2, 3, 20, 1000003, 2147483647}) {
    SCOPED_TRACE(n);
    for (int i = 0; i < 2000; ++i) {
      const int32_t k = r.Index(n);
      EXPECT_GE(k, 0);
      EXPECT_LT(k, n);
    }
  }
  EXPECT_EQ(r.Index(0), 0);
  EXPECT_EQ(r.Index(-5), 0);
}

}  // namespace
}  // namespace sky
