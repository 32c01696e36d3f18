// The shipped menu scenes: each loads, carries what every menu needs, and its main controls
// do what their labels say.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <set>

#include "adverts/deactivate_game.h"
#include "audio/startup_manager.h"
#include "frontend/back_key.h"
#include "frontend/chest.h"
#include "frontend/coin_total.h"
#include "frontend/map_manager.h"
#include "frontend/map_stars.h"
#include "progress/score_manager.h"
#include "platform/ui/image.h"
#include "frontend/purchase_manager.h"
#include "frontend_fixture.h"
#include "platform/content/content_library.h"
#include "platform/content/type_registry.h"
#include "platform/ui/key_binding.h"
#include "platform/ui/ui_rect.h"

namespace sky::test {
namespace {

// Replaces the base SetUp rather than extending it, so that these tests boot the shipped content.
class MenuScenesTest : public FrontendFixture {
 protected:
  void SetUp() override { Boot(RealContentDir()); }
  // Collects the operations bound to buttons and keys in the loaded scene. The pointers lead into
  // the components' own lists, so call it again after each Open and do not keep the result across
  // scenes.
  std::vector<const OperationBinding*> Bindings() {
    std::vector<const OperationBinding*> out;
    for (auto& o : engine->objects()) {
      if (auto* b = o->GetComponent<Button>())
        for (auto& ob : b->onClick) out.push_back(&ob);
      if (auto* k = o->GetComponent<KeyBinding>())
        for (auto& ob : k->onPress) out.push_back(&ob);
    }
    return out;
  }
};

// One row per menu scene. The objects listed must be found by an active lookup right after
// loading, so anything on a deactivated object does not belong here.
struct MenuScene {
  const char* name;
  const char* back;  // "Type.Operation" bound to Escape; empty for none
  std::vector<std::string> objects;
};

// The two shops go back through GoToMenu and the others through BackToMain. The Escape test
// derives the scene it expects from that difference.
const std::vector<MenuScene> kMenus{
    {"MainMenu",
     "",
     {"Play Button", "Free Play Button", "Map Button", "Characters Button", "Backgrounds Button",
      "Achievements Button", "Settings Button", "Chest Button", "Chest Timer", "Music Panel", "Music On Button",
      "Music Off Button", "Disclaimer Panel", "Disclaimer Text"}},
    {"Menu", "MainMenuController.BackToMain", {"Back Button", "Main Menu Button", "Level Map Button"}},
    {"MapMenu",
     "MainMenuController.BackToMain",
     {"Back Button", "Map Panel", "Info Panel", "Info Text", "Info Close Button", "Level 01 Play", "Purchase 02 Text",
      "PurchaseReady 02 Text", "Purchase 10 Text", "PurchaseReady 10 Text", "Level 10 Locked", "Level 10 Bought"}},
    {"SelectCharacter",
     "SelectCharacter.GoToMenu",
     {"Back Button", "Coins Counter", "Item 01 Select", "Item 09 Locked", "Item 09 Buy Button"}},
    {"Backgrounds",
     "UpgradeBackgrounds.GoToMenu",
     {"Back Button", "Coins Counter", "Item 01 Select", "Item 09 Buy Button"}},
    {"Achievements",
     "MainMenuController.BackToMain",
     {"Back Button", "Buttons Panel", "Achievement 01 Button", "Achievement 10 Progress", "Achievement 10 Panel"}},
    {"Settings",
     "MainMenuController.BackToMain",
     {"Back Button", "Music Is On Button", "Music Is Off Button", "Reset Button", "Confirm Panel",
      "Confirm Reset Button"}},
};

TEST_F(MenuScenesTest, MainMenuIsTheFirstSceneAndHoldsTheContext) {
  // Loaded by index, not by name, because the test is about which scene comes first.
  ASSERT_TRUE(engine->LoadScene(0));
  Frames(2);
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
  EXPECT_NE(engine->FindComponent<PurchaseManager>(), nullptr);
  EXPECT_NE(engine->FindComponent<StartupManager>(), nullptr);
  EXPECT_EQ(PurchaseManager::currentLevel, 1);
}

TEST_F(MenuScenesTest, EveryMenuLoadsWithItsObjectsAndMarksTheGameInactive) {
  for (const MenuScene& m : kMenus) {
    // Set again for each menu, otherwise the false left by the previous one would let a menu
    // without the deactivating component pass.
    PurchaseManager::isGameActive = true;
    Open(m.name);
    Frames(1);
    EXPECT_NE(engine->FindComponent<DeactivateGame>(), nullptr) << m.name;
    EXPECT_FALSE(PurchaseManager::isGameActive) << m.name;
    for (const std::string& name : m.objects) EXPECT_NE(engine->Find(name), nullptr) << m.name << ": " << name;

    // Gathers what Escape really does, looking through a BackKey to the operations it forwards to.
    // For MapMenu the list must be exactly one entry, "MainMenuController.BackToMain", so a second
    // or duplicate binding fails too.
    std::vector<std::string> escapes;
    for (KeyBinding* k : engine->FindComponents<KeyBinding>())
      if (k->key == Key::kEscape)
        for (auto& ob : k->onPress) {
          // A back key answers for the scene once no popup is open.
          BackKey* back = ob.typeName == "BackKey" ? engine->FindComponent<BackKey>() : nullptr;
          if (!back) {
            escapes.push_back(ob.typeName + "." + ob.operationName);
          } else {
            for (auto& leave : back->onBack) escapes.push_back(leave.typeName + "." + leave.operationName);
          }
        }
    // The first character tells an empty string from a real name. Without that test the main menu
    // would expect a list holding one empty string instead of an empty list.
    const std::vector<std::string> expected = *m.back ? std::vector<std::string>{m.back} : std::vector<std::string>{};
    EXPECT_EQ(escapes, expected) << m.name;
  }
}

// Phone-sized: big touch targets, readable text; and no hidden cheats on any control.
TEST_F(MenuScenesTest, ControlsAreBigTextIsReadableAndNoCheatIsBound) {
  // Operations that no shipped control may trigger. The shop tests call GetCoins and ResetChar09
  // by name, so they do exist and could be bound by mistake.
  const std::set<std::string> unbound{"GetCoins", "ResetChar09", "ResetUnlocks", "ResetAchievement10"};
  for (const MenuScene& m : kMenus) {
    Open(m.name);
    for (auto& o : engine->objects()) {
      if (o->GetComponent<Button>()) {
        // A button without a rectangle stops the test here, because the size checks below
        // dereference it.
        const UiRect* r = o->GetComponent<UiRect>();
        ASSERT_NE(r, nullptr) << m.name << ": " << o->name();
        EXPECT_GE(r->size.y, 96) << m.name << ": " << o->name();
        EXPECT_GE(r->size.x, 96) << m.name << ": " << o->name();
      }
      if (const Text* t = o->GetComponent<Text>()) {
        EXPECT_GE(t->fontSize, 32) << m.name << ": " << o->name();
      }
    }
    for (const OperationBinding* b : Bindings()) {
      // A binding must hold a callable operation, not just the type and operation names printed on
      // failure.
      EXPECT_TRUE(b->operation) << m.name << ": " << b->typeName << "." << b->operationName;
      EXPECT_FALSE(unbound.count(b->operationName)) << m.name << ": " << b->operationName;
    }
  }
}

TEST_F(MenuScenesTest, MainMenuButtonsGoWhereTheySay) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"Play Button", "Level01"},
      {"Free Play Button", "Gameplay"},
      {"Map Button", "MapMenu"},
      {"Characters Button", "SelectCharacter"},
      {"Backgrounds Button", "Backgrounds"},
      {"Achievements Button", "Achievements"},
      {"Settings Button", "Settings"},
  };
  for (auto& [button, scene] : cases) {
    // Reopened for every row, since a successful tap has already left the main menu.
    Open("MainMenu");
    Tap(button);
    Frames(1);
    EXPECT_EQ(engine->activeSceneName(), scene) << button;
  }
}

TEST_F(MenuScenesTest, MainMenuPanelsOpenOverTheMenu) {
  Open("MainMenu");
  Tap("Music Button");
  EXPECT_EQ(StateOf(Group("Music Panel")), "shown");
  EXPECT_EQ(StateOf(Group("Main Menu Panel")), "inert");
  Frames(1);
  Tap("Music Off Button");
  // The -1 default separates a stored 0 from a missing key, so a button that wrote nothing would
  // fail.
  EXPECT_EQ(prefs.ReadInt("isMusicTurnedOn", -1), 0);
  Frames(1);
  Tap("Music On Button");
  EXPECT_EQ(prefs.ReadInt("isMusicTurnedOn", -1), 1);
  Tap("Music Close Button");
  EXPECT_EQ(StateOf(Group("Main Menu Panel")), "shown");

  Tap("Info Button");
  EXPECT_EQ(StateOf(Group("Disclaimer Panel")), "shown");
  Tap("Disclaimer Close Button");
  EXPECT_EQ(StateOf(Group("Disclaimer Panel")), "hidden");
  EXPECT_EQ(StateOf(Group("Main Menu Panel")), "shown");
}

TEST_F(MenuScenesTest, TheShippedChestPaysAndWaitsItsInterval) {
  Open("MainMenu");
  // The reward and the wait are read from the shipped chest, so retuning them in the content does
  // not break this test.
  const Chest& chest = *engine->FindComponent<Chest>();
  EXPECT_EQ(TextOf("Chest Timer"), "Collect coins");
  Tap("Chest Button");
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("Coins"), chest.reward);
  // The wait is kept in milliseconds and the formatter takes seconds, hence the division. One
  // frame after the tap the full interval is still expected on the label.
  EXPECT_EQ(TextOf("Chest Timer"), Chest::FormatTimeLeft(chest.msToWait / 1000));
}

TEST_F(MenuScenesTest, TheMainMenuShowsTheBalanceAndTheChestsCoinsFlyIntoIt) {
  Stored("Coins", 42);
  Open("MainMenu");
  Frames(1);
  const CoinTotal& total = *engine->FindComponent<CoinTotal>();
  EXPECT_EQ(TextOf("Coin Total Text"), "42");
  // Counts the burst coins whose image is enabled; a bool adds as 0 or 1, so the result runs from
  // 0 to 6.
  auto coinsInFlight = [&] {
    int n = 0;
    for (int i = 1; i <= 6; ++i) n += Obj("Chest Burst Coin " + std::to_string(i)).GetComponent<Image>()->enabled;
    return n;
  };
  EXPECT_EQ(coinsInFlight(), 0);

  Tap("Chest Button");
  const int paid = 42 + engine->FindComponent<Chest>()->reward;
  // Early enough that coins are still in the air. The displayed total may already have risen above
  // 42 but must not have reached the paid amount yet.
  Seconds(0.2);
  EXPECT_TRUE(total.flying());
  EXPECT_GT(coinsInFlight(), 0);
  EXPECT_GE(total.shown(), 42);
  EXPECT_LT(total.shown(), paid) << "the total counts up as the coins land, not at once";
  // By now the flight must be over, with the images switched off and the label equal to the old
  // balance plus the reward.
  Seconds(1.5);
  EXPECT_FALSE(total.flying());
  EXPECT_EQ(coinsInFlight(), 0);
  EXPECT_EQ(TextOf("Coin Total Text"), std::to_string(paid));

  // Spending elsewhere and coming back shows the lower balance straight away.
  Stored("Coins", 5);
  // The references taken above belong to the previous load of the scene, so only the label is read
  // from here on.
  Open("MainMenu");
  Frames(1);
  EXPECT_EQ(TextOf("Coin Total Text"), "5");
}

TEST_F(MenuScenesTest, MapStarsAreEarnedFromTheBestScoreAgainstTheGoal) {
  struct Case {
    int32_t best, goal;
    int stars;
  };
  // One star at half the goal, two at the goal, three at one and a half times the goal. With an
  // odd goal of 15 the limits fall at 7.5 and 22.5, so 7 earns none, 8 one, 22 two and 23 three. A
  // zero goal gives three stars for any positive score listed but none for 0. The INT32_MAX row
  // catches doubling or tripling done in 32 bits, which would overflow.
  const Case rule[] = {{0, 10, 0},  {4, 10, 0},  {5, 10, 1},  {9, 10, 1},   {10, 10, 2}, {14, 10, 2},
                       {15, 10, 3}, {99, 10, 3}, {7, 15, 0},  {8, 15, 1},   {22, 15, 2}, {23, 15, 3},
                       {-3, 10, 0}, {1, 0, 3},   {0, 0, 0},   {INT32_MAX, INT32_MAX, 2}};
  for (const Case& c : rule) EXPECT_EQ(MapStars::StarsFor(c.best, c.goal), c.stars) << c.best << " of " << c.goal;

  // The map's goals are the level scenes' own.
  Open("MapMenu");
  // Copied rather than referenced, because the loop below replaces the map scene that owns the
  // list.
  const std::vector<int32_t> goals = engine->FindComponent<MapStars>()->goals;
  for (int level = 1; level <= 10; ++level) {
    char scene[8];
    std::snprintf(scene, sizeof scene, "Level%02d", level);
    Open(scene);
    // Checked before the indexing below, so a short list ends the test instead of being read past
    // its end.
    ASSERT_EQ(static_cast<int>(goals.size()), 10);
    EXPECT_EQ(goals[level - 1], engine->FindComponent<ScoreManager>()->goalToUnlock) << scene;
  }

  // Counts the enabled stars of one level's tile, from 0 to 3.
  auto shown = [&](int level) {
    int n = 0;
    for (int k = 1; k <= 3; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "Level %02d Star %d", level, k);
      n += Obj(name).GetComponent<Image>()->enabled;
    }
    return n;
  };
  Open("MapMenu");
  Frames(1);
  EXPECT_EQ(shown(1), 0) << "a level never played has earned nothing";
  // Level 1 needs no flags, while level 2 is stored as unlocked and bought. The scores have to
  // match the shipped goals: 10 must reach level 1's goal but not one and a half times it, and 30
  // must reach that for level 2.
  Stored("BestScoreLvL01", 10);
  Stored("BestScoreLvL02", 30);
  Stored("Level02Unlocked", 1);
  Stored("Level02Purchased", 1);
  Open("MapMenu");
  Frames(1);
  EXPECT_EQ(shown(1), 2);
  EXPECT_EQ(shown(2), 3);
}

TEST_F(MenuScenesTest, EveryLockedOrUnlockedTileShowsItsPrice) {
  Open("MapMenu");
  // Unlocked tiles are hidden on a fresh map, but their objects are there.
  auto AnyText = [&](const std::string& name) -> std::string {
    // Walks all objects instead of using Find, which sees active ones only. If nothing matches,
    // the returned text names the object, so the failed comparison says what was missing.
    for (auto& o : engine->objects())
      if (o->name() == name)
        if (auto* t = o->GetComponent<Text>()) return t->text;
    return "missing " + name;
  };
  const MapManager& map = *engine->FindComponent<MapManager>();
  // Starts at level 2, so a level's price is at index level - 2 and level 10 uses the last entry,
  // index 8.
  const int32_t prices[] = {map.level02Price, map.level03Price, map.level04Price, map.level05Price, map.level06Price,
                            map.level07Price, map.level08Price, map.level09Price, map.level10Price};
  for (int level = 2; level <= 10; ++level) {
    char name[32];
    std::snprintf(name, sizeof name, "Level %02d Locked Caption", level);
    EXPECT_EQ(TextOf(name), "Level " + std::to_string(level) + "\n" + std::to_string(prices[level - 2]) + " coins");
    std::snprintf(name, sizeof name, "Level %02d Price", level);  // on the tile once unlocked
    EXPECT_EQ(AnyText(name), std::to_string(prices[level - 2]));
  }
}

TEST_F(MenuScenesTest, EscapeLeavesEveryMenuButTheMain) {
  for (const MenuScene& m : kMenus) {
    // The main menu has no back operation and is left out.
    if (!*m.back) continue;
    Open(m.name);
    engine->Use<UiInput>().KeyDown(Key::kEscape);
    engine->Use<UiInput>().KeyUp(Key::kEscape);
    Frames(2);
    // GoToMenu ends in the Menu scene and BackToMain in MainMenu, so the expected scene follows
    // from the operation's name in the table.
    const std::string expected = std::string(m.back).find("GoToMenu") != std::string::npos ? "Menu" : "MainMenu";
    EXPECT_EQ(engine->activeSceneName(), expected) << m.name;
  }
}

struct PopupCase {
  const char* scene;
  const char* opener;  // the button that lays the popup over the menu
  const char* popup;   // its panel group
};

TEST_F(MenuScenesTest, EscapeClosesAnOpenPopupBeforeItLeavesTheScreen) {
  const PopupCase cases[] = {
      {"MainMenu", "Music Button", "Music Panel"},
      {"MainMenu", "Info Button", "Disclaimer Panel"},
      {"Achievements", "Achievement 01 Button", "Achievement 01 Panel"},
      {"Achievements", "Achievement 10 Button", "Achievement 10 Panel"},
      {"Settings", "Reset Button", "Confirm Panel"},
  };
  // One full key press followed by two frames, so that a scene change it asks for has happened
  // before the checks.
  auto escape = [&] {
    engine->Use<UiInput>().KeyDown(Key::kEscape);
    engine->Use<UiInput>().KeyUp(Key::kEscape);
    Frames(2);
  };
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ", " + c.popup);
    Open(c.scene);
    Tap(c.opener);
    ASSERT_EQ(StateOf(Group(c.popup)), "shown");
    escape();
    EXPECT_EQ(engine->activeSceneName(), c.scene);
    EXPECT_EQ(StateOf(Group(c.popup)), "hidden");
    // The screen under it reacts again: the next Escape leaves, except on the main menu.
    escape();
    // Holds for all rows: Achievements and Settings leave for the main menu, and the main menu has
    // nowhere to go.
    EXPECT_EQ(engine->activeSceneName(), "MainMenu");
    // For the main menu the scene name would match even if nothing had happened, so its panel is
    // checked as well.
    if (std::string(c.scene) == "MainMenu") {
      EXPECT_EQ(StateOf(Group("Main Menu Panel")), "shown");
    }
  }
  // The map's information panel opens from code, when level 9 is refused.
  Stored("Level09Unlocked", 1);
  Stored("Level09Purchased", 1);
  Open("MapMenu");
  Tap("Level 09 Play");
  ASSERT_EQ(StateOf(Group("Info Panel")), "shown");
  escape();
  EXPECT_EQ(engine->activeSceneName(), "MapMenu");
  EXPECT_EQ(StateOf(Group("Info Panel")), "hidden");
  escape();
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
}

TEST_F(MenuScenesTest, MapRefusesLevelNineWithItsPanel) {
  Stored("Level09Unlocked", 1);
  Stored("Level09Purchased", 1);
  Open("MapMenu");
  Tap("Level 09 Play");
  // Gives a wrongly requested level load the chance to happen before the scene name is read.
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "MapMenu");
  EXPECT_EQ(StateOf(Group("Info Panel")), "shown");
  Tap("Info Close Button");
  EXPECT_EQ(StateOf(Group("Map Panel")), "shown");
}

TEST_F(MenuScenesTest, ShopsSellThroughTheirButtons) {
  // The balance is stored once and has to cover both buys, the second character and then the ninth
  // background, so raising either shipped price can break this test.
  Stored("Coins", 200);
  Open("SelectCharacter");
  EXPECT_EQ(TextOf("Coins Counter"), "You have 200 coins to spend");
  Tap("Item 02 Buy Button");
  EXPECT_EQ(prefs.ReadInt("Character_02_Unlocked"), 1);
  Frames(1);
  Tap("Item 02 Select Button");
  EXPECT_EQ(prefs.ReadInt("SelectedCharacter"), 2);

  Open("Backgrounds");
  Tap("Item 09 Buy Button");
  EXPECT_EQ(prefs.ReadInt("Background_09_Unlocked"), 1);
}

TEST_F(MenuScenesTest, AchievementsResetOnlyAfterConfirming) {
  Stored("TotalGamesPlayed", 12);
  Stored("Achievement01Unlocked", 1);
  Open("Settings");
  Tap("Reset Button");
  EXPECT_EQ(StateOf(Group("Confirm Panel")), "shown");
  // Cancelling must leave the stored progress alone and bring the settings panel back, so that the
  // reset can be started again.
  Tap("Confirm Cancel Button");
  EXPECT_EQ(prefs.ReadInt("TotalGamesPlayed"), 12);
  EXPECT_EQ(StateOf(Group("Settings Panel")), "shown");

  Tap("Reset Button");
  Tap("Confirm Reset Button");
  EXPECT_EQ(prefs.ReadInt("TotalGamesPlayed"), 0);
  EXPECT_EQ(prefs.ReadInt("Achievement01Unlocked"), 0);
  EXPECT_EQ(StateOf(Group("Done Panel")), "shown");
  Tap("Done Button");
  EXPECT_EQ(StateOf(Group("Settings Panel")), "shown");
}

// The list under an open detail panel stays visible but inert, and closing the panel makes it
// react again.
TEST_F(MenuScenesTest, AchievementDetailsOpenFromTheList) {
  Open("Achievements");
  Tap("Achievement 03 Button");
  EXPECT_EQ(StateOf(Group("Achievement 03 Panel")), "shown");
  EXPECT_EQ(StateOf(Group("Buttons Panel")), "inert");
  Tap("Achievement 03 Close");
  EXPECT_EQ(StateOf(Group("Buttons Panel")), "shown");
}

}  // namespace
}  // namespace sky::test
