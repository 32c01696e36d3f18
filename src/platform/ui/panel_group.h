// PanelGroup: opacity, interactable and blocks-input for everything under its object.
// Named settings: shown (1, yes, yes), hidden (0, no, no), visible but inert (1, no, no).
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class PanelGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksInput = true;

  void Show() { Set(1, true, true); }
  void Hide() { Set(0, false, false); }
  void SetInert() { Set(1, false, false); }
  void Set(float a, bool canInteract, bool blocks) {
    alpha = a;
    interactable = canInteract;
    blocksInput = blocks;
  }
  bool shown() const { return alpha == 1 && interactable && blocksInput; }
  bool hidden() const { return alpha == 0 && !interactable && !blocksInput; }
  bool inert() const { return alpha == 1 && !interactable && !blocksInput; }

  static void Describe(Binder<PanelGroup>& b) {
    b.Field("alpha", &PanelGroup::alpha)
        .Field("interactable", &PanelGroup::interactable)
        .Field("blocksInput", &PanelGroup::blocksInput)
        .Operation("Show", &PanelGroup::Show)
        .Operation("Hide", &PanelGroup::Hide)
        .Operation("SetInert", &PanelGroup::SetInert);
  }
};

}  // namespace sky
