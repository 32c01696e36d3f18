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
  PlayerJumpScript::instance->SetPower(true);
}

void JumpButtonScript::OnPointerUp(PointerEvent& event) {
  if (PlayerJumpScript::disableJumpButton || !PlayerJumpScript::instance.Live()) return;
  if (event.cancelled) PlayerJumpScript::instance->CancelCharge();
  else if (!engine().time().paused()) PlayerJumpScript::instance->SetPower(false);
}

}  // namespace sky
