/*
 * Lists the controls a tap could press now, in reading order, and moves the focus among them. The
 * list is rebuilt from the current layout on each call, so a control that was covered or switched
 * off drops out by itself. current_ may still refer to such a control: Shown filters it out, and
 * Move then starts again as if no focus were shown.
 */
#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"

namespace sky {

namespace {

// Rows a few pixels apart still read as one row.
bool ReadsBefore(const ScreenRect& a, const ScreenRect& b) {
  // Half the smaller height: for heights 40 and 60 the slack is 20, so centres 15 apart compare
  // left to right and centres 25 apart compare top to bottom.
  const float rowSlack = std::min(a.h, b.h) * 0.5f;
  if (std::fabs(Centre(a).y - Centre(b).y) > rowSlack) return Centre(a).y < Centre(b).y;
  return Centre(a).x < Centre(b).x;
}

}  // namespace

std::vector<Object*> UiFocus::Candidates(Engine& engine) {
  std::vector<Object*> out;
  for (Button* b : engine.FindComponents<Button>()) {
    Object& o = b->object();
    // An object with several Buttons is listed once.
    if (std::find(out.begin(), out.end(), &o) != out.end()) continue;
    const ScreenRect r = UiLayout::RectOf(o);
    if (r.w <= 0 || r.h <= 0) continue;
    // What a tap at its centre would press: covered controls and ones that cannot react are out.
    if (UiInput::HandlerOf(UiLayout::HitTest(engine, Centre(r))) != &o || !UiInput::CanReact(o)) continue;
    out.push_back(&o);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](Object* a, Object* b) { return ReadsBefore(UiLayout::RectOf(*a), UiLayout::RectOf(*b)); });
  return out;
}

Object* UiFocus::Shown(Engine& engine) {
  if (!shown_) return nullptr;
  Object* o = current_.Get();
  if (!o) return nullptr;
  const std::vector<Object*> all = Candidates(engine);
  return std::find(all.begin(), all.end(), o) != all.end() ? o : nullptr;
}

void UiFocus::Move(Engine& engine, Key key) {
  const std::vector<Object*> all = Candidates(engine);
  if (all.empty()) {
    shown_ = false;
    return;
  }
  // Must be read before shown_ is set: Shown returns null while it is false, which is how a first
  // move is told from a later one.
  Object* from = Shown(engine);
  shown_ = true;
  if (!from) {
    current_ = key == Key::kBackTab ? all.back() : all.front();
    return;
  }
  if (key == Key::kTab || key == Key::kBackTab) {
    auto it = std::find(all.begin(), all.end(), from);
    if (key == Key::kTab) current_ = (it + 1 == all.end()) ? all.front() : *(it + 1);
    else current_ = (it == all.begin()) ? all.back() : *(it - 1);
    return;
  }
  // Screen pixels run downwards, so up is negative y.
  const Vec2 dir = key == Key::kUp ? Vec2{0, -1} : key == Key::kDown ? Vec2{0, 1} : key == Key::kLeft ? Vec2{-1, 0} : Vec2{1, 0};
  const Vec2 start = Centre(UiLayout::RectOf(*from));
  Object* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Object* o : all) {
    if (o == from) continue;
    const Vec2 c = Centre(UiLayout::RectOf(*o));
    const float dx = c.x - start.x, dy = c.y - start.y;
    const float along = dx * dir.x + dy * dir.y;
    // The cross product with a unit direction, which is the distance to the side.
    const float across = std::fabs(dx * dir.y - dy * dir.x);
    // Within 60 degrees of the direction: tan(60°) ≈ 1.73.
    if (along <= 0 || across > along * 1.73f) continue;
    // Straight ahead wins over a nearer control far to the side.
    const float score = along + across * 2;
    // Moving right, a control 100 ahead scores 100, while one 50 ahead and 40 aside scores 50 + 80
    // = 130 and loses. On a tie the earlier one in reading order stays.
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  }
  // With nothing in that direction the focus stays where it is; only Tab and Shift+Tab wrap.
  if (best) current_ = best;
}

}  // namespace sky
