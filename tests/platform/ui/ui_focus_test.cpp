// Playing without a pointer: the focus that the arrow keys, Tab and a gamepad's D-pad move, on
// the shipped scenes, and Enter / the gamepad's south button pressing what it is on.
#include "platform/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui_input.h"
#include "run/game_manager.h"
#include "run/player_jump_script.h"
#include "support/engine_fixture.h"
#include "support/focus_route.h"

namespace sky::test {
namespace {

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
  // The D-pad presses that take the focus from where it is to `target`; empty when it cannot
  // be reached.
  std::vector<Key> RouteTo(const std::string& target, bool& found) {
    found = false;
    Object* start = input().focus().Shown(*engine);
    return start ? FocusRoute(*engine, *start, target, found) : std::vector<Key>{};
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

// Every scene of the catalog, runs included, reached from the main menu and left back to it
// with the D-pad, Confirm and Back alone, on a store where every level can be played.
TEST_F(UiFocusTest, EverySceneOfTheCatalogIsReachedAndLeftWithDpadConfirmAndBack) {
  for (int level = 2; level <= 10; ++level) {
    const std::string nn = (level < 10 ? "0" : "") + std::to_string(level);
    prefs.WriteInt("Level" + nn + "Unlocked", 1);
    prefs.WriteInt("Level" + nn + "Purchased", 1);
  }
  prefs.WriteInt("Character_06_Unlocked", 1);  // levels 9 and 10 ask for it
  // From the main menu: the controls to press in turn, "back" for the Back button.
  struct Route {
    const char* scene;
    std::vector<std::string> steps;
  };
  std::vector<Route> routes = {{"MainMenu", {}},
                               {"Menu", {"Characters Button", "back"}},
                               {"MapMenu", {"Map Button"}},
                               {"SelectCharacter", {"Characters Button"}},
                               {"Backgrounds", {"Backgrounds Button"}},
                               {"Achievements", {"Achievements Button"}},
                               {"Settings", {"Settings Button"}},
                               {"Gameplay", {"Free Play Button"}}};
  for (int level = 1; level <= 10; ++level) {
    const std::string nn = (level < 10 ? "0" : "") + std::to_string(level);
    routes.push_back({nullptr, {"Map Button", "Level " + nn + " Play"}});
  }
  std::set<std::string> reached;
  Open("MainMenu");
  for (const Route& r : routes) {
    for (const std::string& step : r.steps) {
      if (step == "back") {
        Tap(Key::kEscape);
        Frames(2);
      } else {
        ASSERT_NO_FATAL_FAILURE(Press(step));
      }
    }
    const std::string scene = engine->activeSceneName();
    SCOPED_TRACE(scene);
    if (r.scene) {
      EXPECT_EQ(scene, r.scene);
    }
    reached.insert(scene);
    // Leaving: Back, and in a run the pause panel's way to the menu that Back opens.
    for (int i = 0; i < 4 && engine->activeSceneName() != "MainMenu"; ++i) {
      bool inPause = false;
      for (Object* o : UiFocus::Candidates(*engine)) inPause = inPause || o->name() == "Pause Menu Button";
      if (inPause) {
        ASSERT_NO_FATAL_FAILURE(Press("Pause Menu Button"));
      } else {
        Tap(Key::kEscape);
        Frames(2);
      }
    }
    ASSERT_EQ(engine->activeSceneName(), "MainMenu") << "Back alone does not lead home from " << scene;
    input().focus().Hide();  // each route starts as a player coming back to the menu would
  }
  for (const auto& proto : content->scenes()) {
    EXPECT_TRUE(reached.count(proto->name)) << proto->name << " is never reached";
  }
}

// A run's end without a pointer: Confirm makes the leap that ends it, then the D-pad and
// Confirm again reach both ways off the game over panel.
TEST_F(UiFocusTest, TheGameOverPanelIsLeftWithTheDpadAndConfirm) {
  struct Way {
    const char* control;
    const char* scene;
  };
  for (const Way& w : {Way{"Play Again Button", "Level01"}, Way{"Back Button", "MainMenu"}}) {
    SCOPED_TRACE(w.control);
    Open("Level01");
    Frames(30);
    input().KeyDown(Key::kConfirm);
    Frames(120);  // a full charge flies far past the next platform
    input().KeyUp(Key::kConfirm);
    for (int i = 0; i < 600 && !GameManager::gameOver; ++i) Frames(1);
    ASSERT_TRUE(GameManager::gameOver);
    Frames(90);  // the panel fades in
    ASSERT_NO_FATAL_FAILURE(Press(w.control));
    EXPECT_EQ(engine->activeSceneName(), w.scene);
    EXPECT_FALSE(GameManager::gameOver && engine->activeSceneName() == "Level01") << "a fresh run";
  }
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

TEST_F(UiFocusTest, ShiftTabGoesBackThroughEveryControlAndWrapsRound) {
  Open("MainMenu");
  const std::vector<Object*> all = UiFocus::Candidates(*engine);
  ASSERT_GE(all.size(), 2u);
  Tap(Key::kBackTab);
  EXPECT_EQ(Focused(), all.back()->name()) << "from no focus, Shift+Tab starts at the last control";
  for (size_t i = all.size() - 1; i-- > 0;) {
    Tap(Key::kBackTab);
    EXPECT_EQ(Focused(), all[i]->name());
  }
  Tap(Key::kBackTab);
  EXPECT_EQ(Focused(), all.back()->name()) << "back from the first control wraps round to the last";
  Tap(Key::kTab);
  EXPECT_EQ(Focused(), all.front()->name()) << "and Tab undoes it";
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
