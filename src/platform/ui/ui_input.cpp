/*
 * Turns queued pointer, key and scripted events into presses on UI handlers. The public input
 * calls append to queue_; DeliverInput takes the whole queue and Handle routes its events one by
 * one. Begin records a Press in presses_ and sends the down; End removes it, sends the up and may
 * click. Pointer presses are found again by pointer id and key presses by key, while keysDown_ and
 * confirmAs_ remember across frames which keys are held. Handlers may change the scene while they
 * run, so presses hold objects through Ref and check them again before use.
 */
#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cstddef>

#include "platform/content/type_registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"
#include "platform/ui/button.h"
#include "platform/ui/key_binding.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/ui_layout.h"

namespace sky {

namespace {

// The largest size_t, which no index into presses_ can reach.
constexpr size_t kNone = static_cast<size_t>(-1);

bool Usable(const Object* o) { return o && Engine::Findable(*o); }

std::string NameOf(const Object* o) { return o ? "'" + o->name() + "'" : "nothing"; }

template <class F>
void ForEachButton(Object& o, F&& f) {
  // Goes by index and reads the size each round, so the loop survives components being added while
  // f runs.
  for (size_t i = 0; i < o.components().size(); ++i)
    if (auto* b = dynamic_cast<Button*>(o.components()[i].get())) f(*b);
}

}  // namespace

UiInput::Event::Event(Type t, Vec2 p, int id, Key k, Object* o)
    : type(t), pixel(p), pointerId(id), key(k), object(o), objectName(o ? o->name() : std::string()) {}

void UiInput::PointerDown(float px, float py, int pointerId) { queue_.emplace_back(Type::kDown, Vec2{px, py}, pointerId); }

void UiInput::PointerUp(float px, float py, int pointerId) { queue_.emplace_back(Type::kUp, Vec2{px, py}, pointerId); }

void UiInput::PointerMove(float px, float py, int pointerId) {
  // Only where the pointer ends up matters; a burst of moves within a frame collapses.
  if (!queue_.empty() && queue_.back().type == Type::kMove && queue_.back().pointerId == pointerId) {
    // Moves to (1, 1) and then (5, 5) leave one event at (5, 5). Only the last queued event is
    // looked at, so a down or another pointer's move in between keeps the order intact.
    queue_.back().pixel = {px, py};
    return;
  }
  queue_.emplace_back(Type::kMove, Vec2{px, py}, pointerId);
}

void UiInput::PointerCancel(int pointerId) { queue_.emplace_back(Type::kCancel, Vec2{}, pointerId); }

void UiInput::KeyDown(Key key) { queue_.emplace_back(Type::kKeyDown, Vec2{}, 0, key); }

void UiInput::KeyUp(Key key) { queue_.emplace_back(Type::kKeyUp, Vec2{}, 0, key); }

void UiInput::PressObject(Object& object) {
  // Shares its id with the default pointer, so a scripted press ends a press that pointer already
  // holds.
  queue_.emplace_back(Type::kPressObject, Vec2{}, kScriptPointer, Key::kOther, &object);
}

void UiInput::ReleaseObject(Object& object) {
  queue_.emplace_back(Type::kReleaseObject, Vec2{}, kScriptPointer, Key::kOther, &object);
}

void UiInput::Click(Object& object) {
  PressObject(object);
  ReleaseObject(object);
}

void UiInput::CancelAll() { queue_.emplace_back(Type::kCancelAll); }

// A press that landed on nothing counts too, as Begin records it without a handler.
bool UiInput::pointerHeld() const {
  return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return !p.fromKey; });
}

void UiInput::DeliverInput(Engine&) {
  // Events queued by the handlers themselves wait for the next frame.
  std::vector<Event> events;
  // The swap leaves queue_ empty, so a handler can append to it without disturbing the vector
  // being walked here.
  events.swap(queue_);
  for (const Event& e : events) Handle(e);
}

void UiInput::Handle(const Event& e) {
  switch (e.type) {
    case Type::kDown:
      focus_.Hide();  // a finger or a mouse is playing: no focus ring in its way
      return HandleDown(e.pixel, e.pointerId, nullptr, {});
    case Type::kUp:
      return HandleUp(e.pixel, e.pointerId);
    case Type::kMove:
      return HandleMove(e.pixel, e.pointerId);
    case Type::kCancel:
      // A cancel carries no position, so the press ends where its pointer was last seen. With no
      // such press the event is ignored.
      if (size_t i = FindPointerPress(e.pointerId); i != kNone) End(i, presses_[i].pixel, Ending::kCancel);
      return;
    case Type::kKeyDown:
      return HandleKeyDown(e.key);
    case Type::kKeyUp:
      return HandleKeyUp(e.key);
    case Type::kPressObject: {
      Object* o = e.object.Get();
      if (!Usable(o)) {
        engine_.log().Write("press on '" + e.objectName + "' ignored: it is not active");
        return;
      }
      return HandleDown(Centre(UiLayout::RectOf(*o)), e.pointerId, o, e.objectName);
    }
    case Type::kReleaseObject: {
      size_t i = FindPointerPress(e.pointerId);
      if (i == kNone) {
        engine_.log().Write("release on '" + e.objectName + "' ignored: nothing is pressed");
        return;
      }
      Object* o = e.object.Get();
      // The centre is taken from the layout at delivery, so the release follows an object that
      // moved since the press. If the object is gone, the release happens at the last known place.
      return HandleUp(o ? Centre(UiLayout::RectOf(*o)) : presses_[i].pixel, e.pointerId);
    }
    case Type::kCancelAll:
      // With the held keys forgotten, a key-up that arrives later finds nothing to release, and
      // the next key-down counts as new.
      keysDown_.clear();
      confirmAs_ = Key::kOther;
      while (!presses_.empty()) End(presses_.size() - 1, presses_.back().pixel, Ending::kCancel);
      return;
  }
}

void UiInput::HandleDown(Vec2 pixel, int pointerId, const Object* aimed, const std::string& aimedName) {
  // Frees the id first, because FindPointerPress returns the first match and a second press under
  // the same id would be hidden behind it.
  if (size_t held = FindPointerPress(pointerId); held != kNone) End(held, presses_[held].pixel, Ending::kLost);
  // Tested after the lost press has ended, since its handler may have changed what lies under the
  // pointer.
  Object* hit = UiLayout::HitTest(engine_, pixel);
  if (aimed) {
    // A scripted press names what it meant to press; say when it landed elsewhere.
    Object* meant = HandlerOf(aimed);
    Object* got = HandlerOf(hit);
    // Handlers are compared, not objects, so a press aimed at a button that lands on the label
    // inside it counts as on target.
    if (got != meant)
      engine_.log().Write("press on '" + aimedName + "' landed on " + NameOf(hit));
    else if (got && !CanReact(*got))
      engine_.log().Write("press on '" + aimedName + "' ignored: it is not interactable");
  }
  Press press;
  press.pointerId = pointerId;
  Begin(press, pixel, hit);
}

void UiInput::HandleUp(Vec2 pixel, int pointerId) {
  if (size_t i = FindPointerPress(pointerId); i != kNone) End(i, pixel, Ending::kRelease);
}

void UiInput::HandleMove(Vec2 pixel, int pointerId) {
  size_t i = FindPointerPress(pointerId);
  if (i == kNone) return;
  // Stored even when the press has no handler or the handler is no longer usable.
  presses_[i].pixel = pixel;
  Object* handler = presses_[i].handler.Get();
  if (!Usable(handler) || !handler->GetComponent<Button>()) return;
  const bool over = HandlerOf(UiLayout::HitTest(engine_, pixel)) == handler;
  ForEachButton(*handler, [&](Button& b) {
    if (b.pressed_) b.over_ = over;
  });
}

void UiInput::HandleKeyDown(Key key) {
  // Move keys never enter keysDown_: each KeyDown moves the focus, and the matching KeyUp finds
  // nothing to release.
  if (UiFocus::IsMoveKey(key)) return focus_.Move(engine_, key);
  if (key == Key::kConfirm) {
    // A second kConfirm while one is held is dropped, or it could replace the key that the first
    // release has to let go.
    if (confirmAs_ != Key::kOther) return;
    // Settled once, at the press, so the release lets go of the same key even if the focus has
    // moved since.
    key = confirmAs_ = ConfirmAs();
  }
  // kOther arrives here when ConfirmAs only showed the focus, which leaves nothing to press.
  if (key == Key::kOther || std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end()) return;
  keysDown_.push_back(key);
  if (key == Key::kEnter) {
    if (Object* focused = focus_.Shown(engine_)) return PressWithKey(key, *focused);
  }
  // Collected before anything runs, because a press or an operation may destroy bindings that are
  // still to come.
  std::vector<Ref<KeyBinding>> bindings;
  for (KeyBinding* b : engine_.FindComponents<KeyBinding>())
    if (b->key == key) bindings.emplace_back(b);
  for (auto& ref : bindings) {
    KeyBinding* b = ref.Get();
    if (!b || !Usable(&b->object())) continue;  // switched off by an earlier binding
    if (Object* target = b->pressTarget.Get(); Usable(target)) PressWithKey(key, *target);
    // The press just sent may have destroyed this binding, and b would then dangle.
    if (!ref.Live()) continue;
    // A copy, so the list outlives a binding that one of its own operations destroys or changes.
    const std::vector<OperationBinding> operations = b->onPress;
    for (auto& op : operations) op.Invoke();
  }
}

void UiInput::PressWithKey(Key key, Object& target) {
  // A finger at the target's centre, held for as long as the key is: whatever covers the
  // centre takes the press, as it would a finger's.
  Press press;
  press.fromKey = true;
  press.key = key;
  // Ids count down from -1: a key whose enum value is 5 gets -6.
  press.pointerId = -1 - static_cast<int>(key);
  press.aim = &target;
  const Vec2 at = Centre(UiLayout::RectOf(target));
  Begin(press, at, UiLayout::HitTest(engine_, at));
}

Key UiInput::ConfirmAs() {
  Object* focused = focus_.Shown(engine_);
  for (KeyBinding* b : engine_.FindComponents<KeyBinding>()) {
    if (b->key != Key::kSpace || !Usable(&b->object())) continue;
    Object* target = b->pressTarget.Get();
    if (!Usable(target)) continue;
    // Space on a button the focus can rest on is a keyboard shortcut to it (Play Again): with
    // the focus shown on another control, the south button presses what the player picked.
    if (focused && focused != target && target->GetComponent<Button>()) continue;
    Object* handler = HandlerOf(target);
    // The target counts only if a tap at its centre would reach the same handler, so a control
    // covered by a popup does not claim the south button.
    if (handler && HandlerOf(UiLayout::HitTest(engine_, Centre(UiLayout::RectOf(*target)))) == handler) return Key::kSpace;
  }
  if (focused) return Key::kEnter;
  // This press only reveals the focus. The next one finds it shown and can return kEnter.
  focus_.Move(engine_, Key::kTab);
  return Key::kOther;
}

void UiInput::HandleKeyUp(Key key) {
  if (key == Key::kConfirm) {
    // When this is kOther the search below ends the call, since kOther is never added to
    // keysDown_.
    key = confirmAs_;
    confirmAs_ = Key::kOther;
  }
  auto down = std::find(keysDown_.begin(), keysDown_.end(), key);
  if (down == keysDown_.end()) return;
  keysDown_.erase(down);
  // Runs backwards because End erases entry i, which shifts only entries already visited. One key
  // can own several presses when several bindings share it.
  for (size_t i = presses_.size(); i-- > 0;) {
    if (i >= presses_.size() || !presses_[i].fromKey || presses_[i].key != key) continue;
    Object* aim = presses_[i].aim.Get();
    End(i, aim ? Centre(UiLayout::RectOf(*aim)) : presses_[i].pixel, Ending::kRelease);
  }
}

void UiInput::Begin(Press press, Vec2 pixel, Object* hit) {
  Object* handler = HandlerOf(hit);
  // The press is still recorded without a handler, so the matching release finds its entry and
  // ends quietly.
  if (handler && (!CanReact(*handler) || Held(*handler))) handler = nullptr;
  press.handler = handler;
  press.pixel = pixel;
  // Recorded before the down is sent, so the press already counts as held while OnPointerDown
  // runs.
  presses_.push_back(press);
  if (handler) {
    PointerEvent event = MakeEvent(pixel, press, hit);
    Send(*handler, event, true);
  }
}

void UiInput::End(size_t index, Vec2 pixel, Ending ending) {
  // Copied and erased before any handler runs: the reference would not survive the erase, and the
  // control must no longer count as held during its own release.
  const Press press = presses_[index];
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
  Object* handler = press.handler.Get();
  // A handler that was destroyed or switched off gets neither the release nor a click.
  if (!Usable(handler)) return;
  // Tested before the release is sent, so a handler that moves or hides things in OnPointerUp does
  // not change whether the pointer was over it.
  Object* hit = UiLayout::HitTest(engine_, pixel);
  const bool over = HandlerOf(hit) == handler;
  PointerEvent event = MakeEvent(pixel, press, hit);
  event.cancelled = ending == Ending::kCancel;
  Send(*handler, event, false);
  // Looked up again because OnPointerUp may have destroyed the object or made it unable to react.
  handler = press.handler.Get();
  if (ending != Ending::kRelease || !over || !Usable(handler) || !CanReact(*handler)) return;
  ForEachButton(*handler, [](Button& b) { b.Click(); });
}

void UiInput::Send(Object& handler, PointerEvent& event, bool down) {
  // The handler reference may be touched only while this is live, so the loop tests it before
  // reading the component count.
  Ref<Object> alive(&handler);
  // Index loop: a handler may add components; each call may also switch the object off.
  for (size_t i = 0; alive.Live() && i < handler.components().size(); ++i) {
    if (!Usable(&handler)) break;
    Component& c = *handler.components()[i];
    if (down)
      c.OnPointerDown(event);
    else
      c.OnPointerUp(event);
  }
}

PointerEvent UiInput::MakeEvent(Vec2 pixel, const Press& press, Object* target) const {
  PointerEvent e;
  e.pixel = pixel;
  e.pointerId = press.pointerId;
  e.target = target;
  e.fromKey = press.fromKey;
  // Canvas units come from the target's canvas, else the handler's, else the default metrics, so a
  // release over empty space still gets a position.
  const Object* place = target ? target : press.handler.Get();
  e.position = (place ? UiLayout::MetricsOf(*place) : Canvas::DefaultMetrics(engine_.screen())).ToCanvas(pixel);
  return e;
}

// Key presses count as well, so a control held by a finger is not pressed a second time by a key,
// nor the other way round.
bool UiInput::Held(const Object& handler) const {
  for (auto& p : presses_)
    if (p.handler.Get() == &handler) return true;
  return false;
}

// The climb starts at the hit object itself, so a label inside a button leads to the button. A
// Button that is not interactable is still returned; callers ask CanReact separately, and so the
// press does not slip through to a parent.
Object* UiInput::HandlerOf(const Object* hit) {
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    Object& o = t->object();
    for (auto& c : o.components())
      if (c->type().wantsPointer || dynamic_cast<const Button*>(c.get())) return &o;
  }
  return nullptr;
}

bool UiInput::CanReact(const Object& handler) {
  if (!Usable(&handler) || !PanelGroup::InteractableAt(handler)) return false;
  // One Button that is not interactable stops the whole object, including its other pointer
  // components.
  for (auto& c : handler.components())
    if (auto* b = dynamic_cast<const Button*>(c.get()); b && !b->interactable) return false;
  return true;
}

// Key presses are skipped here; they are found by key in HandleKeyUp.
size_t UiInput::FindPointerPress(int pointerId) const {
  for (size_t i = 0; i < presses_.size(); ++i)
    if (!presses_[i].fromKey && presses_[i].pointerId == pointerId) return i;
  return kNone;
}

}  // namespace sky
