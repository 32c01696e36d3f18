/*
 * Gates clicks and tracks the held state. The pointer handlers only set and clear the two flags
 * and never call Click.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/panel_group.h"

namespace sky {

namespace {
const Registration<Button> kButtonRegistration("Button");
}

void Button::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

bool Button::CanReact() const {
  const Object& o = object();
  return interactable && Engine::Findable(o) && PanelGroup::InteractableAt(o);
}

bool Button::Click() {
  // Asked once, before anything runs, so a listener that turns the button off does not stop those
  // after it.
  if (!CanReact()) return false;
  // Copies: a listener may rebind this button or load another scene.
  const std::vector<OperationBinding> bindings = onClick;
  const std::vector<std::function<void()>> listeners = listeners_;
  for (auto& b : bindings) b.Invoke();
  for (auto& l : listeners) l();
  return true;
}

void Button::OnPointerDown(PointerEvent&) {
  pressed_ = true;
  over_ = true;
}

void Button::OnPointerUp(PointerEvent&) {
  pressed_ = false;
  over_ = false;
}

// Disabling in mid-press ends the press, so the button does not come back drawn as held.
void Button::OnDisable() {
  pressed_ = false;
  over_ = false;
}

}  // namespace sky
