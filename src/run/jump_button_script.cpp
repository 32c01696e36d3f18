#include "run/jump_button_script.h"

#include "platform/ui/pointer_event.h"
#include "run/player_jump_script.h"

namespace sky {

namespace {
const Registration<JumpButtonScript> kRegistration("JumpButtonScript");
}

void JumpButtonScript::OnPointerDown(PointerEvent&) {
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  PlayerJumpScript::instance->SetPower(true);
}

void JumpButtonScript::OnPointerUp(PointerEvent& event) {
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  if (event.cancelled) PlayerJumpScript::instance->CancelCharge();
  else PlayerJumpScript::instance->SetPower(false);
}

}  // namespace sky
