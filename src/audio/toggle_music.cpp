#include "audio/toggle_music.h"

#include "audio/startup_manager.h"

namespace sky {

namespace {
const Registration<toggleMusic> kToggleMusicRegistration("toggleMusic");
}

void toggleMusic::OnCreate() { Follow(); }

// Every frame, so a switch used anywhere shows at once.
void toggleMusic::OnFrame() { Follow(); }

void toggleMusic::Follow() {
  const int32_t music = StartupManager::isMusicTurnedOn;
  if (music != 0 && music != 1) return;
  Ref<PanelGroup>& shown = music == 0 ? TurnMusicOn : TurnMusicOff;
  Ref<PanelGroup>& hidden = music == 0 ? TurnMusicOff : TurnMusicOn;
  if (shown.Live()) shown->Show();
  if (hidden.Live()) hidden->Hide();
}

}  // namespace sky
