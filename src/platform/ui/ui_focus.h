// UiFocus: play without a pointer. The arrow keys, Tab and a gamepad's D-pad move a visible
// focus between the controls a finger could press now; Enter (or the gamepad's south button)
// presses the focused one, exactly as a finger would, so a control behaves the same whichever
// way it is pressed.
//
// A control can take the focus while it could react to a tap at its centre: an active object
// with a Button, nothing covering it there (a popup's blocking panel hides what is under it),
// and every group above it interactable. The first move shows the focus on the control
// nearest the top left; later moves go to the nearest control whose centre lies in that
// direction (within 60 degrees of it), Tab to the next one in reading order and Shift+Tab to
// the one before, wrapping round (Shift+Tab first shows it on the last control).
// Any pointer press hides the focus, so a player with a mouse or a finger never sees it.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/services/screen.h"
#include "platform/ui/key.h"

namespace sky {

class Engine;
class Object;

class UiFocus {
 public:
  static bool IsMoveKey(Key key) {
    return key == Key::kUp || key == Key::kDown || key == Key::kLeft || key == Key::kRight || key == Key::kTab ||
           key == Key::kBackTab;
  }
  // Moves (or first shows) the focus for one of the move keys.
  void Move(Engine& engine, Key key);
  // The focused control while the focus is shown and that control can still take it.
  Object* Shown(Engine& engine);
  void Hide() { shown_ = false; }
  // Shows the focus on `control` (a scene's first control, a test's starting point).
  void Set(Object& control) {
    current_ = &control;
    shown_ = true;
  }
  // Every control that could take the focus now, in reading order.
  static std::vector<Object*> Candidates(Engine& engine);

 private:
  Ref<Object> current_;
  bool shown_ = false;
};

}  // namespace sky
