// NextLevelManager: the panel that announces a newly unlocked level, with a fanfare half a
// second in. Shown at most once per scene load: its caller empties `instance` after use.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "progress/fanfare_panel.h"

namespace sky {

class AudioSource;

class NextLevelManager : public FanfarePanel {
 public:
  static inline ClassValue<Ref<NextLevelManager>> instance;

  Ref<AudioSource> Fanfare;
  Ref<Object> nextLevelPanel;

  void OnCreate() override;

  void NextLevelShowPanel();
  void NextLevelHidePanel();
  void MakeInstance();
  void InitializeVariables();

  static void Describe(Binder<NextLevelManager>& b) {
    b.Operation("NextLevelShowPanel", &NextLevelManager::NextLevelShowPanel)
        .Operation("NextLevelHidePanel", &NextLevelManager::NextLevelHidePanel);
  }

 protected:
  Ref<Object>& panelObject() override { return nextLevelPanel; }
  void HidePanelNow() override { NextLevelHidePanel(); }
  void OnShow() override;

 private:
  Routine PlaySound();
};

}  // namespace sky
