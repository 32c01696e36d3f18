/*
 * Drives the panel object that a subclass supplies through panelObject(). ShowPanel switches it on
 * and starts HidePanel's wait; HidePanelNow leads through the subclass to FadeOutPanel, whose own
 * wait ends in switching the panel off. InitializePanel has to run first, since it fills both
 * references.
 */
#include "progress/fanfare_panel.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

namespace {
constexpr double kShownSeconds = 3;
constexpr double kFadeOutSeconds = 1;
}  // namespace

void FanfarePanel::InitializePanel(const char* panelName) {
  Ref<Object>& panel = panelObject();
  panel = engine().Find(panelName);
  nextLevelAnim = panel ? panel->GetComponent<Animator>() : nullptr;
  if (panel) panel->SetActive(false);
}

void FanfarePanel::ShowPanel() {
  Ref<Object>& panel = panelObject();
  if (panel) panel->SetActive(true);
  if (nextLevelAnim) nextLevelAnim->Play("FadeIn");
  OnShow();
  StartSequence(HidePanel(), "HidePanel");
}

void FanfarePanel::FadeOutPanel() {
  if (nextLevelAnim) nextLevelAnim->Play("FadeOut");
  StartSequence(SetToFalse(), "SetToFalse");
}

Routine FanfarePanel::HidePanel() {
  co_await WaitSeconds{kShownSeconds};
  HidePanelNow();
}

Routine FanfarePanel::SetToFalse() {
  co_await WaitSeconds{kFadeOutSeconds};
  // The reference is tested after the wait, as the panel may be gone by then.
  if (Ref<Object>& panel = panelObject()) panel->SetActive(false);
}

}  // namespace sky
