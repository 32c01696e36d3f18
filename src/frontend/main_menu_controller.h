// MainMenuController: the navigation of the menus. One operation per button, each loading one
// scene by catalog name. Choosing a level records it as the current level first; levels 9 and
// 10 stay closed until character 6 is owned.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class MainMenuController : public Component {
 public:
  void OnCreate() override;

  void PlayGame();
  void GoToSettings();
  void OpenMap();
  void GoToAchievements();
  void SelectCharacter();
  void GoToBackgrounds();
  void BackToMain();
  // Back into the level chosen last, across launches; nothing for a level outside 1 … 10.
  void InstantPlay();
  // Today's course; see DailyCourse.
  void PlayDaily();
  void GotoLevel01();
  void GotoLevel02();
  void GotoLevel03();
  void GotoLevel04();
  void GotoLevel05();
  void GotoLevel06();
  void GotoLevel07();
  void GotoLevel08();
  void GotoLevel09();
  void GotoLevel10();

  static void Describe(Binder<MainMenuController>& b) {
    b.Operation("PlayGame", &MainMenuController::PlayGame)
        .Operation("GoToSettings", &MainMenuController::GoToSettings)
        .Operation("OpenMap", &MainMenuController::OpenMap)
        .Operation("GoToAchievements", &MainMenuController::GoToAchievements)
        .Operation("SelectCharacter", &MainMenuController::SelectCharacter)
        .Operation("GoToBackgrounds", &MainMenuController::GoToBackgrounds)
        .Operation("BackToMain", &MainMenuController::BackToMain)
        .Operation("InstantPlay", &MainMenuController::InstantPlay)
        .Operation("PlayDaily", &MainMenuController::PlayDaily)
        .Operation("GotoLevel01", &MainMenuController::GotoLevel01)
        .Operation("GotoLevel02", &MainMenuController::GotoLevel02)
        .Operation("GotoLevel03", &MainMenuController::GotoLevel03)
        .Operation("GotoLevel04", &MainMenuController::GotoLevel04)
        .Operation("GotoLevel05", &MainMenuController::GotoLevel05)
        .Operation("GotoLevel06", &MainMenuController::GotoLevel06)
        .Operation("GotoLevel07", &MainMenuController::GotoLevel07)
        .Operation("GotoLevel08", &MainMenuController::GotoLevel08)
        .Operation("GotoLevel09", &MainMenuController::GotoLevel09)
        .Operation("GotoLevel10", &MainMenuController::GotoLevel10);
  }

 private:
  void GotoLevel(int32_t level);

  // Copy of "Character_06_Unlocked" taken at creation; a purchase counts from the next scene.
  int32_t character_06_Unlocked = 0;
};

}  // namespace sky
