#include "run/jump_button_script.h"

#include "platform/ui/pointer_event.h"
#include "run/player_jump_script.h"

namespace sky {

namespace {
const Registration<JumpButtonScript> kRegistration("JumpButtonScript");
}

void JumpButtonScript::OnPointerDown(PointerEvent&) {
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  PlayerJumpScript& player = *PlayerJumpScript::instance.Get();
  player.setPower = true;
  player.StartSequence(player.activateJumpButton(), "activateJumpButton");
}

void JumpButtonScript::OnPointerUp(PointerEvent&) {
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  PlayerJumpScript::instance->SetPower(false);
}

}  // namespace sky
