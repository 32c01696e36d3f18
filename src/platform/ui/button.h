// Button: a control that runs its press listeners when clicked, that is when a pointer goes
// down and comes back up on it. It reacts only while it is interactable, its object is active
// and every PanelGroup on its object or above it is interactable.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/binder.h"
#include "platform/content/operation_binding.h"
#include "platform/core/component.h"

namespace sky {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<OperationBinding> onClick;  // bound in content, run before the code listeners
  float pressedScale = 0.94f;             // drawn size while held under the pointer; 1: no feedback

  // A listener added by code (a panel binding its own operation at creation).
  void AddListener(std::function<void()> listener);
  // Runs the bindings and the listeners when the button can react; returns whether it did.
  bool Click();
  bool CanReact() const;

  // Held down with the pointer still over it: drawn at pressedScale.
  bool showsPressed() const { return pressed_ && over_ && pressedScale > 0 && pressedScale != 1; }
  bool pressed() const { return pressed_; }

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnDisable() override;

  static void Describe(Binder<Button>& b) {
    b.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedScale", &Button::pressedScale)
        .Operation("Click", &Button::ClickOperation);
  }

 private:
  friend class UiInput;
  void ClickOperation() { Click(); }

  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  bool over_ = false;
};

}  // namespace sky
