// AchievementUnlocked: the panel that announces an earned achievement. It has no sound of its
// own (the unlock cheers). Shown at most once per scene load: its caller empties `instance`.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "progress/fanfare_panel.h"

namespace sky {

class AchievementUnlocked : public FanfarePanel {
 public:
  static inline ClassValue<Ref<AchievementUnlocked>> instance;

  Ref<Object> achievementUnlockedPanel;

  void OnCreate() override;

  void AchievementShowPanel();
  void AchievementHidePanel();
  void MakeInstance();
  void InitializeVariables();

  static void Describe(Binder<AchievementUnlocked>& b) {
    b.Operation("AchievementShowPanel", &AchievementUnlocked::AchievementShowPanel)
        .Operation("AchievementHidePanel", &AchievementUnlocked::AchievementHidePanel);
  }

 protected:
  Ref<Object>& panelObject() override { return achievementUnlockedPanel; }
  void HidePanelNow() override { AchievementHidePanel(); }
};

}  // namespace sky
