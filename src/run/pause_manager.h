// PauseManager: stops a run and starts it again. Pausing freezes the engine's game time (no
// physics, chaser clock, timed waits, animations or fades), drops a charge in progress without
// jumping and shows the pause panel; resuming counts 3-2-1 on real time before the game runs.
// A run that is over cannot be paused: its game over panel is the only way on.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class Object;
class PanelGroup;
class Text;

class PauseManager : public Component {
 public:
  Ref<PanelGroup> pausePanel;
  Ref<Text> countdownText;
  Ref<Object> pauseButton;  // taken away once the run is over
  float countdownSeconds = 3;

  void OnCreate() override;
  void OnFrame() override;

  void Pause();
  // The window went out of sight or lost focus. Ignored before the run's first frame: a window
  // that flickers while it is being made has not left a run.
  void WindowPause();
  void Resume();
  // Escape and the back gesture: open the panel during a run, resume from it.
  void Back();
  void BackToMenu();

  bool panelOpen() const { return panelOpen_; }
  bool countingDown() const { return countdownLeft_ > 0; }

  static void Describe(Binder<PauseManager>& b) {
    b.Field("pausePanel", &PauseManager::pausePanel)
        .Field("countdownText", &PauseManager::countdownText)
        .Field("pauseButton", &PauseManager::pauseButton)
        .Field("countdownSeconds", &PauseManager::countdownSeconds)
        .Operation("Pause", &PauseManager::Pause)
        .Operation("WindowPause", &PauseManager::WindowPause)
        .Operation("Resume", &PauseManager::Resume)
        .Operation("Back", &PauseManager::Back)
        .Operation("BackToMenu", &PauseManager::BackToMenu);
  }

 private:
  void ShowCountdown(bool shown);

  bool panelOpen_ = false;
  bool ranAFrame_ = false;
  float countdownLeft_ = 0;
};

}  // namespace sky
