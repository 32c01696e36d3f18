// UiInput: pointer and key input for the UI. Backends and the simulator queue events here at
// any time; they are delivered at the start of the next frame (frame step 1), in the order
// they came, never while they are being queued.
//
// Pointer down: the top-most object under the pointer that takes it (UiLayout::HitTest) is the
// event's target; the nearest object from there upwards that has a Button, or a component
// overriding OnPointerDown/OnPointerUp, is the handler, and every component of the handler
// gets OnPointerDown. Nothing is delivered when the handler cannot react (inactive, under a
// PanelGroup that is not interactable, or its Button not interactable); the press is still
// taken, so nothing below it reacts either.
// Pointer up goes to the handler that got the down, wherever the pointer is now, so presses
// and releases always pair up; a Button on it clicks when the pointer is still over it and
// it can still react.
// Each pointer id (the mouse, each finger) is its own press: a finger that goes down on a
// control presses it and that finger's lift releases it, whatever other fingers do. A control
// already held by one pointer is not pressed again by another. A second down from a pointer
// already down means its release was lost; that press is released (without a click) before
// the new one.
// A cancelled press (the touch was called off, the window lost focus) reaches its handler as a
// release marked `cancelled`, and no Button clicks.
//
// Keys drive the KeyBindings (see key_binding.h). A key held down repeats nothing. The arrow
// keys and Tab move the focus (ui_focus.h); Enter presses the focused control while the focus
// is shown, and the KeyBindings of Enter otherwise. kConfirm (a gamepad's south button) is
// Space while a Space binding's control can be pressed (the jump in a run), else Enter on the
// focus; with no focus shown it shows it. A Space binding on a button (a shortcut to it) gives
// way to a focus shown on another control.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/key.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_focus.h"

namespace sky {

class Engine;
class Object;
class KeyBinding;

class UiInput : public EngineSystem {
 public:
  // The pointer id of scripted presses and of the mouse; backends give fingers ids above it.
  static constexpr int kScriptPointer = 0;

  explicit UiInput(Engine& engine) : engine_(engine) {}

  // Screen pixels, y down.
  void PointerDown(float px, float py, int pointerId = 0);
  void PointerUp(float px, float py, int pointerId = 0);
  void PointerMove(float px, float py, int pointerId = 0);
  // The press of this pointer is called off where it is: a cancelled release, no click.
  void PointerCancel(int pointerId);
  void KeyDown(Key key);
  void KeyUp(Key key);
  // A press or release as if the pointer were at the object's centre when the event is
  // delivered. It obeys the same rules as a finger: when something else covers that centre
  // (a blocking panel), that is what the press lands on; the log says so. A press on an object
  // that is inactive by then is dropped, with a log line.
  void PressObject(Object& object);
  void ReleaseObject(Object& object);
  // PressObject then ReleaseObject, delivered in the same frame.
  void Click(Object& object);
  // Cancels every press, keys included (the window lost focus; releases may never arrive).
  void CancelAll();

  void DeliverInput(Engine& engine) override;

  // Whether a pointer (not a key) is down.
  bool pointerHeld() const;
  size_t queued() const { return queue_.size(); }
  UiFocus& focus() { return focus_; }

  // The handler a press on `hit` goes to, and whether it can react now.
  static Object* HandlerOf(const Object* hit);
  static bool CanReact(const Object& handler);

 private:
  enum class Type { kDown, kUp, kMove, kCancel, kKeyDown, kKeyUp, kPressObject, kReleaseObject, kCancelAll };
  enum class Ending { kRelease, kLost, kCancel };  // a release may click; the other two never
  struct Event {
    explicit Event(Type t, Vec2 p = {}, int id = 0, Key k = Key::kOther, Object* o = nullptr);
    Type type;
    Vec2 pixel;
    int pointerId = 0;
    Key key = Key::kOther;
    Ref<Object> object;
    std::string objectName;  // for the log, in case the object is gone by delivery
  };
  struct Press {
    bool fromKey = false;
    int pointerId = 0;
    Key key = Key::kOther;
    Ref<Object> aim;      // keys: the press target, where the release is aimed too
    Ref<Object> handler;  // what took the down; empty when nothing could
    Vec2 pixel;
  };

  void Handle(const Event& e);
  void HandleDown(Vec2 pixel, int pointerId, const Object* aimed, const std::string& aimedName);
  void HandleUp(Vec2 pixel, int pointerId);
  void HandleMove(Vec2 pixel, int pointerId);
  void HandleKeyDown(Key key);
  void HandleKeyUp(Key key);
  // Starts a press at `pixel`, over `hit`.
  void Begin(Press press, Vec2 pixel, Object* hit);
  void End(size_t index, Vec2 pixel, Ending ending);
  void Send(Object& handler, PointerEvent& event, bool down);
  PointerEvent MakeEvent(Vec2 pixel, const Press& press, Object* target) const;
  bool Held(const Object& handler) const;
  void PressWithKey(Key key, Object& target);
  Key ConfirmAs();
  size_t FindPointerPress(int pointerId) const;

  Engine& engine_;
  std::vector<Event> queue_;
  std::vector<Press> presses_;
  std::vector<Key> keysDown_;
  UiFocus focus_;
  Key confirmAs_ = Key::kOther;  // what the held kConfirm stands for
};

}  // namespace sky
