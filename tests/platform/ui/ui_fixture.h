// Builds small UI trees in code over a headless engine, and probes that record what the
// pointer hooks deliver.
#pragma once

#include <string>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace sky::test {

// Writes "down", "up" (and "frame" when asked) to a shared journal, so the order across
// objects shows.
class PointerProbe : public Component {
 public:
  // Not owned. While it is null the probe still fills `received` but writes no lines.
  std::vector<std::string>* journal = nullptr;
  bool noteFrames = false;
  // Copies, so a test can check an event's fields after the frame that delivered it.
  std::vector<PointerEvent> received;

  void OnPointerDown(PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(PointerEvent& e) override { Note("up", e); }
  void OnFrame() override {
    // Frame lines go to the journal only, so `received` holds nothing but pointer events.
    if (journal && noteFrames) journal->push_back(object().name() + " frame");
  }

 private:
  void Note(const char* what, PointerEvent& e) {
    received.push_back(e);
    if (journal) journal->push_back(object().name() + " " + what);
  }
};
inline const Registration<PointerProbe> kPointerProbeRegistration("UiTestPointerProbe");

// An operation for content to bind buttons and keys to.
class ClickCounter : public Component {
 public:
  int count = 0;
  void Hit() { ++count; }
  static void Describe(Binder<ClickCounter>& b) { b.Operation("Hit", &ClickCounter::Hit); }
};
inline const Registration<ClickCounter> kClickCounterRegistration("UiTestClickCounter");

// An aggregate that tests fill with braces by position, so changing the field order would silently
// change their layouts. Left alone it is a 100 × 100 box in the middle of the parent.
struct Placement {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};
};

inline Placement Centred(Vec2 position, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }
// The anchors span the whole parent and `size` is added to that span, so a zero size means exactly
// the parent's rectangle and a negative one an inset.
inline Placement FullStretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override { Boot(TestDataDir("ui")); }

  Object& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Object& o = engine->CreateObject(name);
    engine->AddComponent<Canvas>(o).sortOrder = sortOrder;
    return o;
  }
  Object& MakeRect(const std::string& name, Object& parent, const Placement& p) {
    Object& o = engine->CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    UiRect& r = engine->AddComponent<UiRect>(o);
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.position = p.position;
    r.size = p.size;
    return o;
  }
  // A picture that catches the pointer (a panel background).
  Object& MakePanel(const std::string& name, Object& parent, const Placement& p = FullStretch()) {
    Object& o = MakeRect(name, parent, p);
    engine->AddComponent<Image>(o);
    return o;
  }
  // A button that counts its clicks in `clicks[name]`.
  Object& MakeButton(const std::string& name, Object& parent, Vec2 position, Vec2 size = {200, 100}) {
    Object& o = MakeRect(name, parent, Centred(position, size));
    engine->AddComponent<Image>(o);
    // `name` is captured by value because the listener outlives this call; `this` ties the button
    // to the fixture whose `clicks` it appends to.
    engine->AddComponent<Button>(o).AddListener([this, name] { clicks.push_back(name); });
    return o;
  }
  PointerProbe& Probe(Object& o) {
    auto& p = engine->AddComponent<PointerProbe>(o);
    // The journal is the fixture's, so lines of several probes interleave in delivery order.
    p.journal = &journal;
    return p;
  }

  UiInput& input() { return engine->Use<UiInput>(); }
  Vec2 CentreOf(const Object& o) {
    ScreenRect r = UiLayout::RectOf(o);
    // Screen pixels count down from the top-left: an object centred on a 720 × 1280 screen gives
    // {360, 640}.
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void TapAt(Vec2 pixel, int id = 0) {
    // Both events only queue; the single frame below delivers them in this order, so a resulting
    // click has happened when TapAt returns.
    input().PointerDown(pixel.x, pixel.y, id);
    input().PointerUp(pixel.x, pixel.y, id);
    engine->Frame(1.0 / 60);
  }
  void Tap(const Object& o) { TapAt(CentreOf(o)); }
  int ClicksOf(const std::string& name) const {
    int n = 0;
    for (auto& c : clicks) n += c == name;
    return n;
  }

  // One name for each click, in click order, duplicates kept.
  std::vector<std::string> clicks;
  std::vector<std::string> journal;
};

}  // namespace sky::test
