/*
 * Turns menu button presses into scene loads. The plain destinations name their scene directly,
 * while the level operations go through GotoLevel, which looks the number up in a table, checks
 * the character gate, stores the choice and only then loads. InstantPlay takes the current level
 * through the same table. OnCreate prepares the ground: it closes a daily course and copies the
 * character flag that GotoLevel tests.
 */
#include "frontend/main_menu_controller.h"

#include <array>

#include "frontend/map_manager.h"
#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "progress/daily_book.h"
#include "run/daily_course.h"

namespace sky {

namespace {

const Registration<MainMenuController> kMainMenuControllerRegistration("MainMenuController");

// One row per playable level. Scene name and character gate sit together, so GotoLevel needs no
// special case for a number.
struct LevelScene {
  int32_t level;
  const char* scene;
  bool needsCharacter06;
};

constexpr std::array<LevelScene, 10> kLevelScenes{{
    {1, "Level01", false},
    {2, "Level02", false},
    {3, "Level03", false},
    {4, "Level04", false},
    {5, "Level05", false},
    {6, "Level06", false},
    {7, "Level07", false},
    {8, "Level08", false},
    {9, "Level09", true},
    {10, "Level10", true},
}};

// Null for a number with no row, such as 0 or 11; the callers then load nothing.
const LevelScene* FindLevel(int32_t level) {
  for (const LevelScene& l : kLevelScenes)
    if (l.level == level) return &l;
  return nullptr;
}

}  // namespace

void MainMenuController::OnCreate() {
  // A menu on screen ends a daily course: the player's own level is back.
  DailyCourse::Close();
  PrefStore& prefs = engine().prefs();
  // Old days go as soon as the game shows a menu, not only when a daily run writes.
  const int32_t today = DailyCourse::Today(engine());
  // Written back only when reading dropped something, so an unchanged book costs no write.
  if (DailyBook book = DailyBook::Read(prefs, today, &engine().log()); book.dropped()) book.Write(prefs);
  // A missing key counts as 0, which keeps levels 9 and 10 closed.
  character_06_Unlocked = prefs.Has("Character_06_Unlocked") ? prefs.ReadInt("Character_06_Unlocked") : 0;
}

void MainMenuController::PlayGame() { engine().LoadScene("Gameplay"); }
void MainMenuController::GoToSettings() { engine().LoadScene("Settings"); }
void MainMenuController::OpenMap() { engine().LoadScene("MapMenu"); }
void MainMenuController::GoToAchievements() { engine().LoadScene("Achievements"); }
void MainMenuController::SelectCharacter() { engine().LoadScene("SelectCharacter"); }
void MainMenuController::GoToBackgrounds() { engine().LoadScene("Backgrounds"); }
void MainMenuController::BackToMain() { engine().LoadScene("MainMenu"); }

void MainMenuController::InstantPlay() {
  if (const LevelScene* l = FindLevel(PurchaseManager::currentLevel)) engine().LoadScene(l->scene);
}

void MainMenuController::PlayDaily() { DailyCourse::Open(engine()); }

void MainMenuController::GotoLevel(int32_t level) {
  const LevelScene* l = FindLevel(level);
  if (!l) return;
  if (l->needsCharacter06 && character_06_Unlocked == 0) {
    // Without a map on screen there is nothing to explain the refusal on; stay put.
    if (MapManager::instance.Live()) MapManager::instance->OpenInfoPanel();
    return;
  }
  // Recorded after the refusals above, so a refused level never replaces the current one, and
  // saved before the next scene is requested.
  PurchaseManager::currentLevel = l->level;
  PurchaseManager::SaveCurrentLevel(engine().prefs());
  engine().LoadScene(l->scene);
}

void MainMenuController::GotoLevel01() { GotoLevel(1); }
void MainMenuController::GotoLevel02() { GotoLevel(2); }
void MainMenuController::GotoLevel03() { GotoLevel(3); }
void MainMenuController::GotoLevel04() { GotoLevel(4); }
void MainMenuController::GotoLevel05() { GotoLevel(5); }
void MainMenuController::GotoLevel06() { GotoLevel(6); }
void MainMenuController::GotoLevel07() { GotoLevel(7); }
void MainMenuController::GotoLevel08() { GotoLevel(8); }
void MainMenuController::GotoLevel09() { GotoLevel(9); }
void MainMenuController::GotoLevel10() { GotoLevel(10); }

}  // namespace sky
