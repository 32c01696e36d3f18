// FanfarePanel: the short celebration panel shared by the next-level and achievement panels.
// Shown for four seconds: on and fading in at once, fading out at 3 s, off at 4 s. The timers
// run on the component's own object, so that object must not be the panel it switches off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/sequence/timed_sequence.h"

namespace sky {

class Animator;
class Object;

class FanfarePanel : public Component {
 public:
  Ref<Animator> nextLevelAnim;

 protected:
  // The panel object this component drives.
  virtual Ref<Object>& panelObject() = 0;
  // The component's own hide operation, called when the panel has been up for three seconds.
  virtual void HidePanelNow() = 0;
  // Steps that only one kind of panel adds to the show (the fanfare).
  virtual void OnShow() {}

  // Finds the panel while the scene still has it active, then switches it off.
  void InitializePanel(const char* panelName);
  void ShowPanel();
  void FadeOutPanel();

  Routine HidePanel();
  Routine SetToFalse();
};

}  // namespace sky
