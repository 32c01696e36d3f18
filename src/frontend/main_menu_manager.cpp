/*
 * Routes every open and close operation through Present, which sets all three panels from one
 * overlay value, so the music and disclaimer panels are never asked to show together.
 */
#include "frontend/main_menu_manager.h"

namespace sky {

namespace {

const Registration<MainMenuManager> kMainMenuManagerRegistration("MainMenuManager");

}  // namespace

void MainMenuManager::Present(Overlay overlay) {
  if (MainMenuPanel) {
    // Show also undoes an earlier SetInert, so closing an overlay makes the menu react again.
    if (overlay == Overlay::kNone)
      MainMenuPanel->Show();
    else
      MainMenuPanel->SetInert();
  }
  // Opening one overlay hides the other, with no close needed in between.
  PanelGroup::SetShown(MusicPanel, overlay == Overlay::kMusic);
  PanelGroup::SetShown(DisclaimerPanel, overlay == Overlay::kDisclaimer);
}

void MainMenuManager::OnBegin() { Present(Overlay::kNone); }
void MainMenuManager::OpenMusicPanel() { Present(Overlay::kMusic); }
void MainMenuManager::CloseMusicPanel() { Present(Overlay::kNone); }
void MainMenuManager::OpenRewardedVideoPanel() { Present(Overlay::kMusic); }
void MainMenuManager::CloseRewardedVideoPanel() { Present(Overlay::kNone); }
void MainMenuManager::OpenDisclaimerPanel() { Present(Overlay::kDisclaimer); }
void MainMenuManager::CloseDisclaimerPanel() { Present(Overlay::kNone); }

}  // namespace sky
