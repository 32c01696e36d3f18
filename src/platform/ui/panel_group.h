// PanelGroup: opacity, interactable and blocks-input for everything under its object.
// Named settings: shown (1, yes, yes), hidden (0, no, no), visible but inert (1, no, no).
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class Object;

class PanelGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksInput = true;

  void Show() { Set(1, true, true); }
  void Hide() { Set(0, false, false); }
  void SetInert() { Set(1, false, false); }
  // Shown when true, hidden when false: the two states a switchable panel moves between.
  void SetShown(bool shown) { shown ? Show() : Hide(); }
  // The same through a reference that may be empty (a panel missing from a scene).
  static void SetShown(const Ref<PanelGroup>& group, bool shown) {
    if (group) group->SetShown(shown);
  }
  void Set(float a, bool canInteract, bool blocks) {
    alpha = a;
    interactable = canInteract;
    blocksInput = blocks;
  }
  bool shown() const { return alpha == 1 && interactable && blocksInput; }
  bool hidden() const { return alpha == 0 && !interactable && !blocksInput; }
  bool inert() const { return alpha == 1 && !interactable && !blocksInput; }

  // Whether every group on `object` and its ancestors is interactable.
  static bool InteractableAt(const Object& object);
  // Whether hit testing sees `object`: no group on it or above it lets presses through.
  static bool BlocksAt(const Object& object);
  // Product of the group opacities on `object` and above it, each clamped into 0 … 1.
  static float AlphaAt(const Object& object);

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
