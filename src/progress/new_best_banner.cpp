/*
 * Watches ScoreManager each frame until the run beats a best above zero, then pops up the banner,
 * plays the cheer and starts the timer that hides it.
 */
#include "progress/new_best_banner.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/fx/tween.h"
#include "progress/score_manager.h"

namespace sky {

namespace {
const Registration<NewBestBanner> kNewBestBannerRegistration("NewBestBanner");
}

void NewBestBanner::OnCreate() {
  if (Object* b = banner.Get()) b->SetActive(false);
}

void NewBestBanner::OnFrame() {
  if (shown_) return;
  ScoreManager* scoring = ScoreManager::instance.Get();
  if (!scoring || scoring->bestAtStart <= 0 || !scoring->beatBest()) return;
  // Set before the banner is touched, so later frames stop at the first test even when there is no
  // banner or sound.
  shown_ = true;
  if (Object* b = banner.Get()) {
    b->SetActive(true);
    Tween::Pop(*b, 1.25f, 0.35f);
  }
  if (AudioSource* cheer = GetComponent<AudioSource>()) cheer->Play();
  StartSequence(HideLater(), "HideLater");
}

Routine NewBestBanner::HideLater() {
  co_await WaitSeconds{showSeconds};
  if (Object* b = banner.Get()) b->SetActive(false);
}

}  // namespace sky
