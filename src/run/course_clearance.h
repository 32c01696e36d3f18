// The fair-course rule: a new platform must leave the character room against every platform
// already there. Where its box would come within one character height of an existing box, above
// or below, while the two overlap horizontally (or leave less than a character's width between
// them, so the character would stand wedged against a wall), it moves right until it clears. It
// only ever moves right, so the course keeps its order and its random draws.
#pragma once

#include <vector>

namespace sky {

class Object;

struct CourseBox {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// How far right `placed` must move to clear every box of `course` by `room` (the character's
// width and height); 0 when it already does.
float ClearanceShift(const CourseBox& placed, const std::vector<CourseBox>& course, float roomX, float roomY);

// The union of the solid boxes of an object and everything under it, in world units; false
// when it has none.
bool SolidBox(const Object& root, CourseBox& box);
// The same, grown by all the ground its moving parts will cover.
bool SweptBox(const Object& root, CourseBox& box);

}  // namespace sky
