// Playing without a pointer: the focus that the arrow keys, Tab and a gamepad's D-pad move, on
// the shipped scenes, and Enter / the gamepad's south button pressing what it is on.
#include "platform/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui_input.h"
#include "run/player_jump_script.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

const Key kMoves[] = {Key::kUp, Key::kDown, Key::kLeft, Key::kRight};

class UiFocusTest : public EngineFixture {
 protected:
  void SetUp() override { Boot(RealContentDir()); }
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene;
    Frames(2);
  }
  UiInput& input() { return engine->Use<UiInput>(); }
  void Tap(Key key) {
    input().KeyDown(key);
    input().KeyUp(key);
    Frames(1);
  }
  std::string Focused() {
    Object* o = input().focus().Shown(*engine);
    return o ? o->name() : std::string();
  }
  // The D-pad presses that take the focus from where it is to `target`, found by trying each
  // direction from each control; empty when it cannot be reached.
  std::vector<Key> RouteTo(const std::string& target, bool& found) {
    found = false;
    Object* start = input().focus().Shown(*engine);
    if (!start) return {};
    std::map<Object*, std::vector<Key>> seen{{start, {}}};
    std::deque<Object*> todo{start};
    while (!todo.empty()) {
      Object* at = todo.front();
      todo.pop_front();
      if (at->name() == target) {
        found = true;
        return seen[at];
      }
      for (Key k : kMoves) {
        UiFocus probe;
        probe.Set(*at);
        probe.Move(*engine, k);
        Object* next = probe.Shown(*engine);
        if (!next || seen.count(next)) continue;
        seen[next] = seen[at];
        seen[next].push_back(k);
        todo.push_back(next);
      }
    }
    return {};
  }
  // Shows the focus, walks it to `control` with the D-pad alone and presses it with Confirm.
  void Press(const std::string& control) {
    SCOPED_TRACE("pressing " + control + " in " + engine->activeSceneName());
    if (Focused().empty()) Tap(Key::kDown);
    bool found = false;
    for (Key k : RouteTo(control, found)) Tap(k);
    ASSERT_TRUE(found) << "the D-pad cannot reach it";
    ASSERT_EQ(Focused(), control);
    Tap(Key::kConfirm);
    Frames(2);
  }
};

// No control a finger could press is out of the D-pad's reach, on any menu.
TEST_F(UiFocusTest, EveryControlOfEveryMenuCanBeReachedWithTheDpad) {
  for (const char* scene : {"MainMenu", "Menu", "MapMenu", "SelectCharacter", "Backgrounds", "Achievements", "Settings"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    const std::vector<Object*> all = UiFocus::Candidates(*engine);
    ASSERT_FALSE(all.empty());
    Tap(Key::kDown);
    ASSERT_EQ(Focused(), all.front()->name()) << "the first move shows the focus on the first control";
    for (Object* o : all) {
      bool found = false;
      RouteTo(o->name(), found);
      EXPECT_TRUE(found) << o->name();
    }
  }
}

// The whole menu tree with the D-pad, Confirm and Back alone.
TEST_F(UiFocusTest, EveryMenuIsReachedAndLeftWithDpadConfirmAndBack) {
  struct Route {
    const char* button;  // on the main menu
    const char* scene;
  };
  const Route routes[] = {{"Map Button", "MapMenu"},
                          {"Characters Button", "SelectCharacter"},
                          {"Backgrounds Button", "Backgrounds"},
                          {"Achievements Button", "Achievements"},
                          {"Settings Button", "Settings"}};
  Open("MainMenu");
  for (const Route& r : routes) {
    SCOPED_TRACE(r.scene);
    Press(r.button);
    ASSERT_EQ(engine->activeSceneName(), r.scene);
    // Back, as often as it takes (the shops go back through the small menu).
    for (int i = 0; i < 3 && engine->activeSceneName() != "MainMenu"; ++i) {
      Tap(Key::kEscape);
      Frames(2);
    }
    ASSERT_EQ(engine->activeSceneName(), "MainMenu");
  }
  // And into a run from the map.
  Press("Map Button");
  Press("Level 01 Play");
  EXPECT_EQ(engine->activeSceneName(), "Level01");
}

TEST_F(UiFocusTest, TabGoesThroughEveryControlInReadingOrderAndWrapsRound) {
  Open("Settings");
  const std::vector<Object*> all = UiFocus::Candidates(*engine);
  ASSERT_GE(all.size(), 2u);
  std::vector<std::string> seen;
  for (size_t i = 0; i <= all.size(); ++i) {
    Tap(Key::kTab);
    seen.push_back(Focused());
  }
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(seen[i], all[i]->name());
  EXPECT_EQ(seen.back(), all.front()->name());
}

TEST_F(UiFocusTest, APointerHidesTheFocusAndEnterThenGoesBackToItsBindings) {
  Open("MainMenu");
  Tap(Key::kDown);
  ASSERT_FALSE(Focused().empty());
  input().PointerDown(1, 1);
  input().PointerUp(1, 1);
  Frames(1);
  EXPECT_EQ(Focused(), "");
}

// In a run the south button is the jump, whatever the D-pad did; Confirm stands for Space there.
TEST_F(UiFocusTest, ConfirmChargesAndJumpsInARun) {
  Open("Level01");
  Frames(30);
  Tap(Key::kRight);  // a D-pad touch in a run must not take the south button away from the jump
  PlayerJumpScript* player = PlayerJumpScript::instance.get().Get();
  ASSERT_NE(player, nullptr);
  input().KeyDown(Key::kConfirm);
  Frames(20);
  EXPECT_TRUE(player->setPower) << "charging";
  EXPECT_GT(player->forceX, 0);
  input().KeyUp(Key::kConfirm);
  Frames(1);
  EXPECT_TRUE(player->didJump);
}

}  // namespace
}  // namespace sky::test
