#include "run/jump_button_script.h"

#include "platform/core/engine.h"
#include "platform/ui/pointer_event.h"
#include "run/player_jump_script.h"

namespace sky {

namespace {
const Registration<JumpButtonScript> kRegistration("JumpButtonScript");
}

void JumpButtonScript::OnPointerDown(PointerEvent&) {
  if (engine().time().paused()) return;  // a press during the resume countdown must not charge
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  PlayerJumpScript& player = *PlayerJumpScript::instance.Get();
  player.setPower = true;
  player.StartSequence(player.activateJumpButton(), "activateJumpButton");
}

void JumpButtonScript::OnPointerUp(PointerEvent&) {
  if (engine().time().paused()) return;
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  PlayerJumpScript::instance->SetPower(false);
}

}  // namespace sky
