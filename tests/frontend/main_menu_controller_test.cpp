/*
 * Calls the menu controller's operations and checks which scene becomes active and which level is
 * remembered. The chosen level lives in two places, the static PurchaseManager::currentLevel and
 * the stored CurrentLevel, and a refused choice must leave both alone. An operation only asks for
 * a scene, so Run steps one frame before anything is checked. Most tests start from Nav, which has
 * the controller but no map; the refusal of levels 9 and 10 is also tested on MapMenu, whose
 * panels show the reason.
 */
#include "frontend/main_menu_controller.h"

#include <gtest/gtest.h>

#include "frontend/map_manager.h"
#include "frontend/purchase_manager.h"
#include "frontend_fixture.h"

namespace sky::test {
namespace {

class MainMenuControllerTest : public FrontendFixture {
 protected:
  // Looked up at each call, so an operation acts on the controller of the scene now open; the
  // tests change scenes between calls.
  MainMenuController& Controller() { return *engine->FindComponent<MainMenuController>(); }
  // Runs an operation and the frame that carries out the scene load it asked for.
  void Run(void (MainMenuController::*op)()) {
    (Controller().*op)();
    Frames(1);
  }
};

// With nothing stored the level is 1, and playing it must not write that default to the store.
TEST_F(MainMenuControllerTest, FreshInstallInstantPlayLoadsLevelOne) {
  Open("Nav");
  EXPECT_EQ(PurchaseManager::currentLevel, 1);
  Run(&MainMenuController::InstantPlay);
  EXPECT_EQ(engine->activeSceneName(), "Level01");
  EXPECT_FALSE(prefs.Has("CurrentLevel"));
}

// The level has to be flushed by the time the scene has loaded. A write still pending would be
// dropped by DiscardUnflushed, and the next session would find no chosen level.
TEST_F(MainMenuControllerTest, ChosenLevelIsFlushedBeforeTheLoadAndSurvivesARestart) {
  Open("Nav");
  Run(&MainMenuController::GotoLevel04);
  EXPECT_EQ(engine->activeSceneName(), "Level04");

  prefs.DiscardUnflushed();  // the process is killed in the level
  Restart();
  Open("Nav");
  Run(&MainMenuController::InstantPlay);
  EXPECT_EQ(engine->activeSceneName(), "Level04");
}

// One level button: the operation as a member pointer, the number expected in memory and in the
// store, and the scene it loads. Two suites share it, because levels 9 and 10 have a condition
// that the others lack.
struct LevelCase {
  void (MainMenuController::*op)();
  int32_t level;
  const char* scene;
};

class GotoLevelTest : public MainMenuControllerTest, public ::testing::WithParamInterface<LevelCase> {};

// Levels 1 … 8 never ask about character 6.
TEST_P(GotoLevelTest, SetsSavesAndLoadsWithoutCharacterSix) {
  Open("Nav");
  // Switched on after the scene has opened, so the journal holds only what the operation did.
  prefs.SetJournal(true);
  Run(GetParam().op);
  EXPECT_EQ(engine->activeSceneName(), GetParam().scene);
  EXPECT_EQ(PurchaseManager::currentLevel, GetParam().level);
  // Exactly one write and one flush: a repeated save or a write to another key would fail here.
  EXPECT_EQ(Journal(), (std::vector<MemoryPrefStore::Event>{Write("CurrentLevel", GetParam().level), Flushed()}));
}

INSTANTIATE_TEST_SUITE_P(LevelsOneToEight, GotoLevelTest,
                         ::testing::Values(LevelCase{&MainMenuController::GotoLevel01, 1, "Level01"},
                                           LevelCase{&MainMenuController::GotoLevel02, 2, "Level02"},
                                           LevelCase{&MainMenuController::GotoLevel03, 3, "Level03"},
                                           LevelCase{&MainMenuController::GotoLevel04, 4, "Level04"},
                                           LevelCase{&MainMenuController::GotoLevel05, 5, "Level05"},
                                           LevelCase{&MainMenuController::GotoLevel06, 6, "Level06"},
                                           LevelCase{&MainMenuController::GotoLevel07, 7, "Level07"},
                                           LevelCase{&MainMenuController::GotoLevel08, 8, "Level08"}));

class CharacterSixLevelTest : public MainMenuControllerTest, public ::testing::WithParamInterface<LevelCase> {};

// The same level is tried three times: refused without the character, still refused after the
// purchase because the controller keeps what it read when the map loaded, and allowed once the map
// is loaded again.
TEST_P(CharacterSixLevelTest, RefusedWithoutCharacterSixThenAllowedOnTheNextVisit) {
  // Level 3 differs from the default 1, so the check after the refusal can tell an untouched level
  // from a reset one.
  Stored("CurrentLevel", 3);
  Open("Nav");
  Run(&MainMenuController::OpenMap);
  ASSERT_EQ(engine->activeSceneName(), "MapMenu");

  prefs.SetJournal(true);
  Run(GetParam().op);
  EXPECT_EQ(engine->activeSceneName(), "MapMenu");
  EXPECT_EQ(PurchaseManager::currentLevel, 3);
  EXPECT_TRUE(Journal().empty());
  // The reason opens over the map, which stays on screen but takes no input.
  EXPECT_EQ(StateOf(Group("Info Panel")), "shown");
  EXPECT_EQ(StateOf(Group("Map Panel")), "inert");

  // Bought in the shop meanwhile: the map's controller sees it once the map is loaded again.
  Stored("Character_06_Unlocked", 1);
  Run(GetParam().op);
  EXPECT_EQ(engine->activeSceneName(), "MapMenu");
  // MapMenu is already the active scene; loading it again gives a controller that reads the store
  // anew.
  Open("MapMenu");
  Run(GetParam().op);
  EXPECT_EQ(engine->activeSceneName(), GetParam().scene);
  EXPECT_EQ(PurchaseManager::currentLevel, GetParam().level);
  EXPECT_EQ(prefs.ReadInt("CurrentLevel"), GetParam().level);
}

// No map on screen (a menu holding the controller): nothing to show the reason on, nothing loads.
TEST_P(CharacterSixLevelTest, RefusedQuietlyWithoutALiveMap) {
  Open("Nav");
  // The map is reached through a static instance, which tests in one process share. This makes
  // sure that none is live, or the refusal would have a panel to show.
  ASSERT_FALSE(MapManager::instance.Live());
  Run(GetParam().op);
  EXPECT_EQ(engine->activeSceneName(), "Nav");
  EXPECT_EQ(PurchaseManager::currentLevel, 1);
  EXPECT_FALSE(prefs.Has("CurrentLevel"));
}

INSTANTIATE_TEST_SUITE_P(LevelsNineAndTen, CharacterSixLevelTest,
                         ::testing::Values(LevelCase{&MainMenuController::GotoLevel09, 9, "Level09"},
                                           LevelCase{&MainMenuController::GotoLevel10, 10, "Level10"}));

// 0 and 11 lie just outside the levels 1 to 10, and -3 covers negatives. The operation stays in
// the menu and does not fall back to a valid level. The restart makes the new value the one a
// fresh session finds.
TEST_F(MainMenuControllerTest, InstantPlayLoadsNothingForAStoredLevelOutsideTheRange) {
  for (int32_t stored : {0, 11, -3}) {
    Stored("CurrentLevel", stored);
    Restart();
    Open("Nav");
    Run(&MainMenuController::InstantPlay);
    EXPECT_EQ(engine->activeSceneName(), "Nav") << stored;
  }
}

TEST_F(MainMenuControllerTest, MenuOperationsLoadTheirScenes) {
  const std::vector<std::pair<void (MainMenuController::*)(), const char*>> cases{
      {&MainMenuController::PlayGame, "Gameplay"},
      {&MainMenuController::GoToSettings, "Settings"},
      {&MainMenuController::OpenMap, "MapMenu"},
      {&MainMenuController::GoToAchievements, "Achievements"},
      {&MainMenuController::SelectCharacter, "SelectCharacter"},
      {&MainMenuController::GoToBackgrounds, "Backgrounds"},
      {&MainMenuController::BackToMain, "MainMenu"},
  };
  for (auto& [op, scene] : cases) {
    // The operation before has left Nav for another scene, so each round has to go back to it.
    Open("Nav");
    Run(op);
    EXPECT_EQ(engine->activeSceneName(), scene);
  }
}

}  // namespace
}  // namespace sky::test
