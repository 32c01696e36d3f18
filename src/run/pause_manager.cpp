#include "run/pause_manager.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/text.h"
#include "run/game_manager.h"
#include "run/player_jump_script.h"
#include "run/run_playback.h"

namespace sky {

namespace {
const Registration<PauseManager> kPauseManagerRegistration("PauseManager");

// The charge is thrown away, not released: a pause must never fire a jump. What is held is
// called off too, so lifting the finger later releases nothing.
void DropCharge(Engine& engine) {
  if (PlayerJumpScript* player = PlayerJumpScript::instance.Get()) player->CancelCharge();
  engine.Use<UiInput>().CancelAll();
}
}  // namespace

void PauseManager::OnCreate() {
  PanelGroup::SetShown(pausePanel, false);
  ShowCountdown(false);
}

void PauseManager::OnFrame() {
  ranAFrame_ = true;
  // A watched run has no pause either: it is a film of a run.
  if (pauseButton && pauseButton->activeSelf() && (!PlayerJumpScript::instance.Live() || RunPlayback::Watching(engine())))
    pauseButton->SetActive(false);
  if (countdownLeft_ <= 0) return;
  countdownLeft_ -= engine().time().realDt();
  if (countdownLeft_ > 0) {
    if (Text* t = countdownText.Get()) t->text = std::to_string(static_cast<int>(std::ceil(countdownLeft_)));
    return;
  }
  countdownLeft_ = 0;
  ShowCountdown(false);
  engine().time().SetPaused(false);
}

void PauseManager::Pause() {
  if (GameManager::gameOver || !PlayerJumpScript::instance.Live()) return;
  // A watched run is a film of a run: dropping its charge would change what it shows.
  if (RunPlayback::Watching(engine())) return;
  engine().time().SetPaused(true);
  DropCharge(engine());
  countdownLeft_ = 0;
  ShowCountdown(false);
  panelOpen_ = true;
  PanelGroup::SetShown(pausePanel, true);
}

void PauseManager::WindowPause() {
  if (ranAFrame_) Pause();
}

void PauseManager::Resume() {
  if (!panelOpen_) return;
  panelOpen_ = false;
  PanelGroup::SetShown(pausePanel, false);
  if (!(countdownSeconds > 0)) {
    engine().time().SetPaused(false);
    return;
  }
  countdownLeft_ = countdownSeconds;
  if (Text* t = countdownText.Get()) t->text = std::to_string(static_cast<int>(std::ceil(countdownLeft_)));
  ShowCountdown(true);
}

void PauseManager::Back() {
  if (RunPlayback::Watching(engine()))
    BackToMenu();
  else if (panelOpen_)
    Resume();
  else
    Pause();
}

void PauseManager::BackToMenu() {
  engine().time().SetPaused(false);
  engine().LoadScene("MainMenu");
}

void PauseManager::ShowCountdown(bool shown) {
  if (Text* t = countdownText.Get()) t->object().SetActive(shown);
}

}  // namespace sky
