// MainMenuManager: the main menu's panels. The main panel is shown on its own, or stays on
// screen without reacting while the music or the disclaimer panel lies over it.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/panel_group.h"

namespace sky {

class MainMenuManager : public Component {
 public:
  Ref<PanelGroup> MainMenuPanel;
  Ref<PanelGroup> MusicPanel;
  Ref<PanelGroup> DisclaimerPanel;

  void OnBegin() override;
  void OpenMusicPanel();
  void CloseMusicPanel();
  // There is no panel of its own for rewarded videos: these two open and close the music panel.
  void OpenRewardedVideoPanel();
  void CloseRewardedVideoPanel();
  void OpenDisclaimerPanel();
  void CloseDisclaimerPanel();

  static void Describe(Binder<MainMenuManager>& b) {
    b.Field("MainMenuPanel", &MainMenuManager::MainMenuPanel)
        .Field("MusicPanel", &MainMenuManager::MusicPanel)
        .Field("DisclaimerPanel", &MainMenuManager::DisclaimerPanel)
        .Operation("OpenMusicPanel", &MainMenuManager::OpenMusicPanel)
        .Operation("CloseMusicPanel", &MainMenuManager::CloseMusicPanel)
        .Operation("OpenRewardedVideoPanel", &MainMenuManager::OpenRewardedVideoPanel)
        .Operation("CloseRewardedVideoPanel", &MainMenuManager::CloseRewardedVideoPanel)
        .Operation("OpenDisclaimerPanel", &MainMenuManager::OpenDisclaimerPanel)
        .Operation("CloseDisclaimerPanel", &MainMenuManager::CloseDisclaimerPanel);
  }

 private:
  enum class Overlay { kNone, kMusic, kDisclaimer };
  void Present(Overlay overlay);
};

}  // namespace sky
