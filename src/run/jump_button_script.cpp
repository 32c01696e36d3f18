/*
 * Separates the pointer events from the rules they trigger. The handlers do nothing while a run is
 * watched, but the static Press and Release make no such check, so a replay can call them
 * directly.
 */
#include "run/jump_button_script.h"

#include "platform/core/engine.h"
#include "platform/ui/pointer_event.h"
#include "run/player_jump_script.h"
#include "run/run_playback.h"

namespace sky {

namespace {
const Registration<JumpButtonScript> kJumpButtonScriptRegistration("JumpButtonScript");
}

void JumpButtonScript::OnPointerDown(PointerEvent&) {
  if (!RunPlayback::Watching(engine())) Press(engine());
}

void JumpButtonScript::OnPointerUp(PointerEvent& event) {
  if (!RunPlayback::Watching(engine())) Release(engine(), event.cancelled);
}

void JumpButtonScript::Press(Engine& engine) {
  if (engine.time().paused()) return;  // a press during the resume countdown must not charge
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  PlayerJumpScript::instance->SetPower(true);
}

// A cancel is obeyed even while paused, since it only discards the charge; a plain release is not,
// because SetPower(false) would jump.
void JumpButtonScript::Release(Engine& engine, bool cancelled) {
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  if (cancelled) PlayerJumpScript::instance->CancelCharge();
  else if (!engine.time().paused()) PlayerJumpScript::instance->SetPower(false);
}

}  // namespace sky
