#include "run/course_clearance.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/box_collider_2d.h"
#include "run/platform_movement.h"
#include "run/platform_speed.h"

namespace sky {

namespace {

// The small slack keeps a box just cleared from counting again.
constexpr float kSlack = 1e-3f;

// Gaps are negative where the boxes overlap.
bool Crowds(const CourseBox& a, const CourseBox& b, float roomX, float roomY) {
  const float gapX = std::max(a.xMin - b.xMax, b.xMin - a.xMax);
  const float gapY = std::max(a.yMin - b.yMax, b.yMin - a.yMax);
  return gapX < roomX - kSlack && gapY < roomY;
}

void Grow(const Object& o, CourseBox& box, bool& any) {
  const Vec3 p = o.transform().position();
  const Vec3 s = o.transform().lossyScale();
  for (const auto& c : o.components()) {
    const auto* collider = dynamic_cast<const BoxCollider2D*>(c.get());
    if (!collider || collider->isTrigger) continue;
    const float cx = p.x + collider->offset.x * s.x, cy = p.y + collider->offset.y * s.y;
    const float hw = collider->size.x * std::abs(s.x) / 2, hh = collider->size.y * std::abs(s.y) / 2;
    CourseBox b{cx - hw, cy - hh, cx + hw, cy + hh};
    if (!any) {
      box = b;
      any = true;
    } else {
      box = {std::min(box.xMin, b.xMin), std::min(box.yMin, b.yMin), std::max(box.xMax, b.xMax), std::max(box.yMax, b.yMax)};
    }
  }
  for (const Transform* child : o.transform().children()) Grow(child->object(), box, any);
}

CourseBox Union(const CourseBox& a, const CourseBox& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}

CourseBox Moved(const CourseBox& b, float dx, float dy) { return {b.xMin + dx, b.yMin + dy, b.xMax + dx, b.yMax + dy}; }

// Grows `box` by the ground the object's moving parts cover: a travelling deck sweeps from one
// end of its track to the other, a bobbing platform rises by its range.
void Sweep(const Object& o, CourseBox& box) {
  for (const auto& c : o.components()) {
    if (const auto* m = dynamic_cast<const PlatformMovement*>(c.get()); m && m->childTransform && m->transformB) {
      const Vec3 here = m->childTransform->transform().localPosition();
      const Vec3 far = m->transformB->transform().localPosition();
      box = Union(box, Moved(box, far.x - here.x, far.y - here.y));
      if (m->begun()) box = Union(box, Moved(box, m->posA.x - here.x, m->posA.y - here.y));
    } else if (const auto* bob = dynamic_cast<const PlatformSpeed*>(c.get())) {
      // It rides between min and max wherever it is now; before its first frame the range is
      // not set yet, and is one unit up from where it was made.
      const float y = o.transform().position().y;
      const float down = bob->begun() ? std::max(0.0f, y - bob->min) : 0.0f;
      const float up = bob->begun() ? std::max(0.0f, bob->max - y) : 1.0f;
      box.yMin -= down;
      box.yMax += up;
    }
  }
  for (const Transform* child : o.transform().children()) Sweep(child->object(), box);
}

}  // namespace

float ClearanceShift(const CourseBox& placed, const std::vector<CourseBox>& course, float roomX, float roomY) {
  CourseBox moved = placed;
  // Each pass clears the left-most crowding box; moving right can only meet boxes further right,
  // so this ends after at most one pass per box.
  for (size_t pass = 0; pass <= course.size(); ++pass) {
    const CourseBox* blocker = nullptr;
    for (const CourseBox& b : course)
      if (Crowds(moved, b, roomX, roomY) && (!blocker || b.xMax < blocker->xMax)) blocker = &b;
    if (!blocker) break;
    const float dx = blocker->xMax + roomX - moved.xMin + kSlack;
    moved.xMin += dx;
    moved.xMax += dx;
  }
  return moved.xMin - placed.xMin;
}

bool SolidBox(const Object& root, CourseBox& box) {
  bool any = false;
  Grow(root, box, any);
  return any;
}

bool SweptBox(const Object& root, CourseBox& box) {
  if (!SolidBox(root, box)) return false;
  Sweep(root, box);
  return true;
}

}  // namespace sky
