/*
 * Checks how UiInput turns pointer, key and scripted presses into pointer hooks, button clicks and
 * bound operations. The tests build a small tree, queue input, then run a frame, since nothing is
 * delivered before that. Results are mostly read from two lists the fixture shares: `journal` with
 * the hooks that probes saw, and `clicks` with the names of clicked buttons. Objects made later on
 * a canvas lie over earlier ones, which the tests about covered controls rely on.
 */
#include "platform/ui/ui_input.h"

#include <gtest/gtest.h>

#include "platform/ui/key_binding.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

using Journal = std::vector<std::string>;

struct GroupCase {
  const char* name;
  float alpha;
  bool interactable, blocksInput;
  // Puts the panel under a parent whose group is inert, to show that the parent's setting
  // overrides the panel's own.
  bool insideInertParent;
  bool frontReacts, belowReacts;
  friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class PanelGroupSettings : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

// A button on the canvas, and over it a full-screen panel holding a button at the same place.
TEST_P(PanelGroupSettings, DecideWhichButtonReacts) {
  const GroupCase& c = GetParam();
  Object& canvas = MakeCanvas();
  Object& below = MakeButton("Below", canvas, {0, 0});
  Object* holder = &canvas;
  if (c.insideInertParent) {
    holder = &MakeRect("Holder", canvas, FullStretch());
    engine->AddComponent<PanelGroup>(*holder).SetInert();
  }
  Object& panel = MakePanel("Panel", *holder);
  engine->AddComponent<PanelGroup>(panel).Set(c.alpha, c.interactable, c.blocksInput);
  Object& front = MakeButton("Front", panel, {0, 0});

  Tap(front);
  EXPECT_EQ(ClicksOf("Front"), c.frontReacts ? 1 : 0) << c.name;
  // Both counts can be 0: a panel that blocks input but is not interactable keeps its own button
  // dead and still shields the one below.
  EXPECT_EQ(ClicksOf("Below"), c.belowReacts ? 1 : 0) << c.name;
  // Code clicking the button obeys the same groups.
  EXPECT_EQ(front.GetComponent<Button>()->Click(), c.frontReacts) << c.name;
  // `below` lies outside the panel, and Click() on a button does not ask what covers it, so it
  // succeeds even where the panel would catch a tap.
  EXPECT_TRUE(below.GetComponent<Button>()->Click()) << c.name;
}

// Alpha plays no part in who reacts: with alpha 0 and both flags set the front button still takes
// the tap, and with alpha 1 and both flags off the tap falls through to the lower one.
INSTANTIATE_TEST_SUITE_P(
    NamedAndOddSettings, PanelGroupSettings,
    ::testing::Values(GroupCase{"shown", 1, true, true, false, true, false},
                      GroupCase{"hidden", 0, false, false, false, false, true},
                      GroupCase{"visible_but_inert", 1, false, false, false, false, true},
                      GroupCase{"transparent_while_fading_in", 0, true, true, false, true, false},
                      GroupCase{"catches_but_not_interactable", 1, false, true, false, false, false},
                      GroupCase{"shown_inside_an_inert_panel", 1, true, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ABlockingPanelsOwnPictureCatchesPressesMeantForButtonsBelow) {
  Object& canvas = MakeCanvas();
  Object& play = MakeButton("Play", canvas, {0, 0});
  Object& panel = MakePanel("Dim", canvas);
  engine->AddComponent<PanelGroup>(panel).Show();

  // The scripted press is aimed at Play but still hit-tested like a finger's, so the panel in
  // front takes it and the log names both objects.
  input().PressObject(play);
  input().ReleaseObject(play);
  Frames(1);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(Logged("press on 'Play' landed on 'Dim'"));

  panel.GetComponent<PanelGroup>()->SetInert();
  input().Click(play);
  Frames(1);
  EXPECT_EQ(ClicksOf("Play"), 1);
}

TEST_F(UiFixture, EventsWaitForTheFirstStepOfTheNextFrame) {
  Object& pad = MakePanel("Pad", MakeCanvas(), Centred({0, 0}, {300, 300}));
  PointerProbe& probe = Probe(pad);
  probe.noteFrames = true;
  Vec2 at = CentreOf(pad);

  input().PointerDown(at.x, at.y, 0);
  EXPECT_TRUE(probe.received.empty()) << "delivered while being queued";
  Frames(1);
  // Delivered before the frame's OnFrame, so game code sees the press in the same frame.
  EXPECT_EQ(journal, (Journal{"Pad down", "Pad frame"}));
  ASSERT_EQ(probe.received.size(), 1u);
  EXPECT_EQ(probe.received[0].target, &pad);
  // The pad is centred on the 720 × 1280 screen, so the position is 720 / 2 by 1280 / 2.
  EXPECT_FLOAT_EQ(probe.received[0].position.x, 360);
  EXPECT_FLOAT_EQ(probe.received[0].position.y, 640);
  EXPECT_FALSE(probe.received[0].fromKey);

  // A press and release inside one frame both arrive, in order, before OnFrame.
  journal.clear();
  // The first up ends the press still held from the frame before; the down and up after it make a
  // whole second press.
  input().PointerUp(at.x, at.y, 0);
  input().PointerDown(at.x, at.y, 0);
  input().PointerUp(at.x, at.y, 0);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Pad up", "Pad down", "Pad up", "Pad frame"}));
}

TEST_F(UiFixture, PointerUpGoesToWhatGotTheDownAndClicksOnlyOverIt) {
  Object& canvas = MakeCanvas();
  Object& left = MakeButton("Left", canvas, {-200, 0});
  Object& right = MakeButton("Right", canvas, {200, 0});
  Probe(left);
  Probe(right);
  // Left spans x 60 to 260 and Right 460 to 660 on the 720-wide screen, so the two centres lie on
  // different buttons.
  Vec2 l = CentreOf(left), r = CentreOf(right);

  input().PointerDown(l.x, l.y, 0);
  input().PointerMove(r.x, r.y, 0);
  input().PointerUp(r.x, r.y, 0);
  Frames(1);
  // The release goes to Left, which holds the press, though the pointer is over Right; Right gets
  // no event and neither button clicks.
  EXPECT_EQ(journal, (Journal{"Left down", "Left up"}));
  EXPECT_TRUE(clicks.empty()) << "released away from the button";

  // Wandering off and coming back before the release still clicks.
  input().PointerDown(l.x, l.y, 0);
  input().PointerMove(r.x, r.y, 0);
  input().PointerMove(l.x, l.y, 0);
  input().PointerUp(l.x, l.y, 0);
  Frames(1);
  EXPECT_EQ(clicks, (Journal{"Left"}));
}

// Two fingers: finger 1 rests on the background (a thumb holding the phone) or on button A,
// finger 2 works button B. Each finger's lift (or cancel) ends its own press only.
TEST_F(UiFixture, EachFingerPressesAndReleasesItsOwnControl) {
  struct Step {
    char what;  // 'd' down, 'u' up, 'c' cancel
    // Finger 1 uses the resting place; other numbers act at B's centre.
    int finger;
  };
  struct Case {
    const char* name;
    bool restOnA;  // finger 1 on button A rather than the bare background
    std::vector<Step> steps;
    Journal journal;
    Journal clicks;
  };
  const std::vector<Case> cases = {
      {"resting finger lifts last", false, {{'d', 1}, {'d', 2}, {'u', 2}, {'u', 1}}, {"B down", "B up"}, {"B"}},
      {"resting finger lifts first", false, {{'d', 1}, {'d', 2}, {'u', 1}, {'u', 2}}, {"B down", "B up"}, {"B"}},
      {"second finger lands while B is held", false, {{'d', 2}, {'d', 1}, {'u', 1}, {'u', 2}}, {"B down", "B up"}, {"B"}},
      {"two buttons, lifts crossed", true, {{'d', 1}, {'d', 2}, {'u', 1}, {'u', 2}},
       {"A down", "B down", "A up", "B up"}, {"A", "B"}},
      {"two buttons, lifts nested", true, {{'d', 1}, {'d', 2}, {'u', 2}, {'u', 1}},
       {"A down", "B down", "B up", "A up"}, {"B", "A"}},
      {"the charging finger is cancelled", false, {{'d', 1}, {'d', 2}, {'c', 2}, {'u', 1}}, {"B down", "B up"}, {}},
      {"the other finger is cancelled", true, {{'d', 1}, {'d', 2}, {'c', 1}, {'u', 2}},
       {"A down", "B down", "A up", "B up"}, {"B"}},
      {"a lift of a finger never down", false, {{'u', 3}, {'d', 2}, {'u', 3}, {'u', 2}}, {"B down", "B up"}, {"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    clicks.clear();
    Object& canvas = MakeCanvas();
    MakePanel("Background", canvas);
    Object& a = MakeButton("A", canvas, {-200, 0});
    Object& b = MakeButton("B", canvas, {200, 0});
    Probe(a);
    Probe(b);
    // {10, 10} is near the top-left corner, away from both buttons, so only the background is
    // under it. That has no probe and adds nothing to the journal.
    const Vec2 rest = c.restOnA ? CentreOf(a) : Vec2{10, 10};
    for (const Step& step : c.steps) {
      const Vec2 at = step.finger == 1 ? rest : CentreOf(b);
      if (step.what == 'd') input().PointerDown(at.x, at.y, step.finger);
      if (step.what == 'u') input().PointerUp(at.x, at.y, step.finger);
      if (step.what == 'c') input().PointerCancel(step.finger);
      Frames(1);
    }
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(clicks, c.clicks);
    // Holds after a cancel too: a cancelled finger counts as lifted without an up of its own.
    EXPECT_FALSE(input().pointerHeld());
    // Each case builds its own canvas, so the old one goes first and cannot take the next case's
    // presses.
    engine->Destroy(canvas);
    Frames(1);
  }
}

TEST_F(UiFixture, ASecondFingerOnAButtonAlreadyHeldTakesNothing) {
  Object& canvas = MakeCanvas();
  Object& a = MakeButton("A", canvas, {0, 0});
  Probe(a);
  const Vec2 pa = CentreOf(a);
  input().PointerDown(pa.x, pa.y, 1);
  // Finger 2 lands on a button finger 1 already holds; it gets no down, and so its lift sends no
  // up and no click.
  input().PointerDown(pa.x, pa.y, 2);
  input().PointerUp(pa.x, pa.y, 2);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"A down"}));
  EXPECT_TRUE(input().pointerHeld());
  input().PointerUp(pa.x, pa.y, 1);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"A down", "A up"}));
  EXPECT_EQ(clicks, (Journal{"A"}));
}

TEST_F(UiFixture, CancellingEverythingEndsEachPressMarkedCancelledWithoutAClick) {
  Object& canvas = MakeCanvas();
  Object& a = MakeButton("A", canvas, {-200, 0});
  Object& b = MakeButton("B", canvas, {200, 0});
  PointerProbe& pa = Probe(a);
  PointerProbe& pb = Probe(b);
  // B is held by a key while A is held by a finger, so one CancelAll has to end both kinds of
  // press.
  auto& binding = engine->AddComponent<KeyBinding>(b);
  binding.key = Key::kSpace;
  binding.pressTarget = Ref<Object>(&b);
  const Vec2 at = CentreOf(a);
  input().PointerDown(at.x, at.y, 1);
  input().KeyDown(Key::kSpace);
  Frames(1);
  input().CancelAll();
  input().PointerUp(at.x, at.y, 1);  // the lift that comes after is nobody's
  input().KeyUp(Key::kSpace);
  Frames(1);
  EXPECT_EQ(clicks, Journal{});
  // Two events for each button: the down and the cancelled up. The later lift and key up add no
  // third.
  ASSERT_EQ(pa.received.size(), 2u);
  EXPECT_TRUE(pa.received[1].cancelled);
  ASSERT_EQ(pb.received.size(), 2u);
  EXPECT_TRUE(pb.received[1].cancelled);
  EXPECT_TRUE(pb.received[1].fromKey);
  EXPECT_FALSE(input().pointerHeld());
  // A press after the cancel plays as usual.
  Tap(a);
  EXPECT_EQ(clicks, (Journal{"A"}));
  EXPECT_FALSE(pa.received.back().cancelled);
}

TEST_F(UiFixture, ADownFromAPointerAlreadyDownReleasesTheLostPressFirst) {
  Object& canvas = MakeCanvas();
  Object& a = MakeButton("A", canvas, {-200, 0});
  Object& b = MakeButton("B", canvas, {200, 0});
  Probe(a);
  Probe(b);
  Vec2 pa = CentreOf(a), pb = CentreOf(b);

  input().PointerDown(pa.x, pa.y, 0);
  input().PointerDown(pb.x, pb.y, 0);  // the release in between never arrived
  input().PointerUp(pb.x, pb.y, 0);
  Frames(1);
  // The second down first ends A's press with an up, so downs and ups stay paired; that up gives
  // no click, and only B's whole press does.
  EXPECT_EQ(journal, (Journal{"A down", "A up", "B down", "B up"}));
  EXPECT_EQ(clicks, (Journal{"B"}));
}

TEST_F(UiFixture, ThePressGoesToTheNearestHandlerAboveWhatWasHit) {
  Object& canvas = MakeCanvas();
  Object& button = MakeButton("Button", canvas, {0, 0}, {300, 120});
  Object& label = MakeRect("Label", button, FullStretch());
  Text& text = engine->AddComponent<Text>(label);
  text.text = "Play";
  // Makes the label itself the thing hit. It has no pointer hook yet, so the press climbs to the
  // parent button.
  text.raycastTarget = true;
  Tap(label);
  EXPECT_EQ(clicks, (Journal{"Button"}));

  // A handler of its own on the label takes the press instead.
  PointerProbe& probe = Probe(label);
  Tap(label);
  EXPECT_EQ(clicks.size(), 1u);
  ASSERT_EQ(probe.received.size(), 2u);
  EXPECT_EQ(probe.received[0].target, &label);
}

TEST_F(UiFixture, SpaceOnAKeyBindingPressesAndReleasesItsTarget) {
  Object& canvas = MakeCanvas();
  Object& jump = MakeButton("Jump", canvas, {0, -400});
  PointerProbe& probe = Probe(jump);
  Object& keys = engine->CreateObject("Keys");
  KeyBinding& binding = engine->AddComponent<KeyBinding>(keys);
  binding.key = Key::kSpace;
  binding.pressTarget = &jump;

  input().KeyDown(Key::kSpace);
  input().KeyDown(Key::kSpace);  // auto-repeat while held
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Jump down"}));
  ASSERT_EQ(probe.received.size(), 1u);
  EXPECT_TRUE(probe.received[0].fromKey);
  EXPECT_EQ(probe.received[0].target, &jump);

  journal.clear();
  input().KeyUp(Key::kSpace);
  input().KeyUp(Key::kSpace);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Jump up"}));
  EXPECT_EQ(clicks, (Journal{"Jump"}));

  // Keys for other bindings, and bindings on inactive objects, do nothing.
  journal.clear();
  input().KeyDown(Key::kEscape);
  input().KeyUp(Key::kEscape);
  // Only the binding's object is switched off; Jump stays active, so the silence comes from the
  // binding.
  keys.SetActive(false);
  input().KeyDown(Key::kSpace);
  input().KeyUp(Key::kSpace);
  Frames(1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(UiFixture, AKeyPressIsCaughtByWhateverCoversItsTarget) {
  Object& canvas = MakeCanvas();
  Object& jump = MakeButton("Jump", canvas, {0, -400});
  Probe(jump);
  engine->AddComponent<KeyBinding>(engine->CreateObject("Keys")).pressTarget = &jump;
  // A full-stretch panel made after Jump, so it lies over the button and takes the key's press as
  // it would a finger's.
  Object& over = MakePanel("Game Over", canvas);
  engine->AddComponent<PanelGroup>(over).Show();

  input().KeyDown(Key::kSpace);
  input().KeyUp(Key::kSpace);
  Frames(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiFixture, AKeyDoesNotPressAgainWhatAFingerIsHolding) {
  Object& jump = MakeButton("Jump", MakeCanvas(), {0, -400});
  Probe(jump);
  engine->AddComponent<KeyBinding>(engine->CreateObject("Keys")).pressTarget = &jump;
  Vec2 at = CentreOf(jump);

  input().PointerDown(at.x, at.y, 0);
  // The finger's press is already on Jump, so the key's down takes nothing and its up must not
  // release the finger's hold early.
  input().KeyDown(Key::kSpace);
  input().KeyUp(Key::kSpace);
  input().PointerUp(at.x, at.y, 0);
  Frames(1);
  EXPECT_EQ(journal, (Journal{"Jump down", "Jump up"}));
}

TEST_F(UiFixture, EveryBindingOfAKeyRunsItsOperations) {
  Object& menu = engine->CreateObject("Menu");
  ClickCounter& counter = engine->AddComponent<ClickCounter>(menu);
  Object& keys = engine->CreateObject("Keys");
  OperationBinding hit;
  hit.target = &counter;
  // Operations are found by the name that ClickCounter::Describe registers; a null result would
  // leave the bindings with nothing to run, hence the assertion.
  hit.operation = counter.type().FindOperation("Hit");
  ASSERT_NE(hit.operation, nullptr);
  for (int i = 0; i < 2; ++i) {
    KeyBinding& b = engine->AddComponent<KeyBinding>(keys);
    b.key = Key::kEscape;
    b.onPress = {hit};
  }
  input().KeyDown(Key::kEscape);
  // KeyDown only queues, so the count moves in the next frame: two bindings with one operation
  // each give 2.
  EXPECT_EQ(counter.count, 0);
  Frames(1);
  EXPECT_EQ(counter.count, 2);
  input().KeyUp(Key::kEscape);
  Frames(1);
  EXPECT_EQ(counter.count, 2) << "operations run on key down only";
}

TEST_F(UiFixture, ScriptedPressesOnInactiveObjectsAreDroppedWithALogLine) {
  Object& canvas = MakeCanvas();
  MakeButton("Under", canvas, {0, 0});
  Object& hiddenButton = MakeButton("Hidden", canvas, {0, 0});
  // Hidden lies exactly over Under, so a press that was hit-tested by place alone would click
  // Under.
  hiddenButton.SetActive(false);
  input().Click(hiddenButton);
  Frames(1);
  EXPECT_TRUE(clicks.empty()) << "the press must not fall through to what is underneath";
  EXPECT_TRUE(Logged("press on 'Hidden' ignored: it is not active"));
  // Click is a press followed by a release, and with the press dropped the release has nothing to
  // end, so both leave a line.
  EXPECT_TRUE(Logged("release on 'Hidden' ignored: nothing is pressed"));
}

TEST_F(UiFixture, AHandlerDestroyedWhileHeldGetsNoReleaseAndFreesThePointer) {
  Object& canvas = MakeCanvas();
  Object& pad = MakeButton("Pad", canvas, {0, 0});
  Probe(pad);
  Object& other = MakeButton("Other", canvas, {0, 300});
  Vec2 at = CentreOf(pad);
  input().PointerDown(at.x, at.y, 0);
  Frames(1);
  engine->Destroy(pad);
  Frames(1);
  input().PointerUp(at.x, at.y, 0);
  Frames(1);
  EXPECT_FALSE(input().pointerHeld());
  Tap(other);
  EXPECT_EQ(clicks, (Journal{"Other"}));
}

TEST_F(UiFixture, AHeldButtonShrinksOnlyWhileThePointerIsOverIt) {
  Object& canvas = MakeCanvas();
  Object& button = MakeButton("Button", canvas, {0, 0}, {200, 100});
  const float s = button.GetComponent<Button>()->pressedScale;
  const ScreenRect rest = UiLayout::RectOf(button);
  Vec2 at = CentreOf(button);

  input().PointerDown(at.x, at.y, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(UiLayout::RectOf(button).w, rest.w * s);
  // The button shrinks about its centred pivot, so the centre stays under the pointer.
  EXPECT_FLOAT_EQ(CentreOf(button).x, at.x);
  // 400 pixels down is well outside a button 100 high, so it returns to full size though the press
  // is still held.
  input().PointerMove(at.x, at.y + 400, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(UiLayout::RectOf(button).w, rest.w);
  input().PointerMove(at.x, at.y, 0);
  // The return and the lift fall in one frame: the click counts since the pointer is over the
  // button again, and the release leaves it at full size.
  input().PointerUp(at.x, at.y, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(UiLayout::RectOf(button).w, rest.w);
  EXPECT_EQ(clicks, (Journal{"Button"}));
}

}  // namespace
}  // namespace sky::test
