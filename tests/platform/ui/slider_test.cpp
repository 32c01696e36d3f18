/*
 * Sets a range and a value on a Slider and checks the three views of it: value() keeps what was
 * given, shownValue() is clamped into the range, and normalizedValue() is the shown value's place
 * in the range from 0 to 1.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sky {
namespace {

struct SliderCase {
  const char* name;
  float min, max, value;
  float shown, normalized;
  friend void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }
};

class SliderRange : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderRange, ShowsTheValueClampedIntoItsRangeButKeepsItAsGiven) {
  const SliderCase& c = GetParam();
  Slider s;
  s.minValue = c.min;
  s.maxValue = c.max;
  s.SetValue(c.value);
  // NaN never equals itself, so it needs its own check.
  if (std::isnan(c.value))
    EXPECT_TRUE(std::isnan(s.value()));
  else
    EXPECT_EQ(s.value(), c.value);
  EXPECT_FLOAT_EQ(s.shownValue(), c.shown);
  EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized);
}

// In the reversed range, 2.5 gives (2.5 - 10) / (0 - 10) = 0.75. The empty range has no width to
// divide by and is expected to give 0, as is NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderRange,
    ::testing::Values(SliderCase{"held_three_seconds", 0, 10, 30, 10, 1},
                      SliderCase{"full", 0, 10, 10, 10, 1},
                      SliderCase{"a_quarter", 0, 10, 2.5f, 2.5f, 0.25f},
                      SliderCase{"below_the_minimum", 0, 10, -5, 0, 0},
                      SliderCase{"offset_range", 5, 15, 7.5f, 7.5f, 0.25f},
                      SliderCase{"reversed_range", 10, 0, 2.5f, 2.5f, 0.75f},
                      SliderCase{"empty_range", 5, 5, 7, 5, 0},
                      SliderCase{"not_a_number", 0, 10, std::numeric_limits<float>::quiet_NaN(), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
