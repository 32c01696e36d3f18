// ResetAchievements: sets every achievement flag and the three counters back to 0 so all ten
// can be earned again. Coins, characters, backgrounds, levels and best scores stay.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class ResetAchievements : public Component {
 public:
  int32_t achievement_01_Unlocked = 0, achievement_02_Unlocked = 0, achievement_03_Unlocked = 0,
          achievement_04_Unlocked = 0, achievement_05_Unlocked = 0, achievement_06_Unlocked = 0,
          achievement_07_Unlocked = 0, achievement_08_Unlocked = 0, achievement_09_Unlocked = 0,
          achievement_10_Unlocked = 0;
  int32_t total_Achievements_Unlocked = 0;
  int32_t totalGamesPlayed = 0;
  int32_t totalJumpsMade = 0;

  void OnCreate() override;

  void ResetThemAll();
  void NowSaveThem();
  void SaveTotalAchievementsUnlocked();
  void UpdateGamesPlayed();
  void UpdateJumpsMade();
  void SaveAchievement01();
  void SaveAchievement02();
  void SaveAchievement03();
  void SaveAchievement04();
  void SaveAchievement05();
  void SaveAchievement06();
  void SaveAchievement07();
  void SaveAchievement08();
  void SaveAchievement09();
  void SaveAchievement10();

  static void Describe(Binder<ResetAchievements>& b);

 private:
  struct Value;
  // The thirteen values in saving order: the total, the two counters, then flags 1 … 10.
  static const Value* Values();
  static constexpr int kValues = 13;
  void Save(int index);
};

}  // namespace sky
