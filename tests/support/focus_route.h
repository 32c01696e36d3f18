// The D-pad presses that take the focus from one control to another, found by trying each
// direction from each control the focus can reach; for tests that play without a pointer.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/ui_focus.h"

namespace sky::test {

inline constexpr Key kFocusMoves[] = {Key::kUp, Key::kDown, Key::kLeft, Key::kRight};

// Empty, with `found` false, when `target` cannot be reached from `start`.
inline std::vector<Key> FocusRoute(Engine& engine, Object& start, const std::string& target, bool& found) {
  found = false;
  std::map<Object*, std::vector<Key>> seen{{&start, {}}};
  std::deque<Object*> todo{&start};
  while (!todo.empty()) {
    Object* at = todo.front();
    todo.pop_front();
    if (at->name() == target) {
      found = true;
      return seen[at];
    }
    for (Key k : kFocusMoves) {
      UiFocus probe;
      probe.Set(*at);
      probe.Move(engine, k);
      Object* next = probe.Shown(engine);
      if (!next || seen.count(next)) continue;
      seen[next] = seen[at];
      seen[next].push_back(k);
      todo.push_back(next);
    }
  }
  return {};
}

}  // namespace sky::test
