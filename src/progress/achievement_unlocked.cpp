/*
 * Ties the shared fanfare panel to the object named "Achievement Panel Holder" and publishes
 * itself as `instance`, through which ScoreManager::UnlockAchievement shows it once and then
 * empties the reference.
 */
#include "progress/achievement_unlocked.h"

namespace sky {

namespace {
const Registration<AchievementUnlocked> kAchievementUnlockedRegistration("AchievementUnlocked");
}  // namespace

void AchievementUnlocked::OnCreate() {
  MakeInstance();
  InitializeVariables();
}

void AchievementUnlocked::MakeInstance() {
  if (!instance.Live()) instance = Ref<AchievementUnlocked>(this);
}

void AchievementUnlocked::InitializeVariables() { InitializePanel("Achievement Panel Holder"); }

void AchievementUnlocked::AchievementShowPanel() { ShowPanel(); }

void AchievementUnlocked::AchievementHidePanel() { FadeOutPanel(); }

}  // namespace sky
