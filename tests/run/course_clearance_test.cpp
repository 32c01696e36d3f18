// The fair-course rule: placements that used to trap the character under, on or beside a
// platform move right until the character has room; others stay where they were drawn.
#include <gtest/gtest.h>

#include <vector>

#include "run/course_clearance.h"

namespace sky::test {
namespace {

constexpr float kWidth = 0.56f, kHeight = 0.84f;  // the character's box

// A 2-wide, 0.4-high slab with its top middle at (x, y).
CourseBox Slab(float x, float y) { return {x - 1, y - 0.4f, x + 1, y}; }

TEST(CourseClearanceTest, CrowdingPlacementsMoveRightUntilTheyClear) {
  struct Case {
    const char* what;
    CourseBox placed;
    CourseBox existing;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"far ahead", Slab(6, -4), Slab(0, -4), false},
      {"a character's width apart at the same height", Slab(2.6f, -4), Slab(0, -4), false},
      {"stacked with a character's height between", Slab(0.5f, -2.7f), Slab(0, -4.0f), false},
      {"far above, even overlapping in x", Slab(0.2f, -1.0f), Slab(0, -4.0f), false},
      {"wedged just above the platform stood on", Slab(0.5f, -3.7f), Slab(0, -4.2f), true},
      {"just below it: no room to stand", Slab(0.5f, -4.6f), Slab(0, -4.0f), true},
      {"overlapping boxes", Slab(0.3f, -4.1f), Slab(0, -4.0f), true},
      {"touching side by side, one higher: a wall at the end", Slab(2.0f, -3.6f), Slab(0, -4.0f), true},
      {"a gap narrower than the character", Slab(2.3f, -4.3f), Slab(0, -4.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float shift = ClearanceShift(c.placed, {c.existing}, kWidth, kHeight);
    if (!c.moves) {
      EXPECT_FLOAT_EQ(shift, 0);
      continue;
    }
    EXPECT_GE(c.placed.xMin + shift, c.existing.xMax + kWidth) << "room for the character beside it";
    EXPECT_LT(c.placed.xMin + shift, c.existing.xMax + kWidth + 0.01f) << "no further than it must";
  }
}

TEST(CourseClearanceTest, ClearingOneBlockerMayMeetTheNextAndClearsThatToo) {
  // Two platforms in a row at the new one's height band: it must end up past both.
  const std::vector<CourseBox> course = {Slab(0, -4), Slab(2.8f, -4.3f)};
  const CourseBox placed = Slab(0.2f, -3.8f);
  const float shift = ClearanceShift(placed, course, kWidth, kHeight);
  EXPECT_GE(placed.xMin + shift, course[1].xMax + kWidth);
  EXPECT_FLOAT_EQ(ClearanceShift(Slab(8, -4), course, kWidth, kHeight), 0);
}

}  // namespace
}  // namespace sky::test
