// ScoreManager: the scoring of one run — score, coins, best score of the level, the level
// goal, the all-time counters, the games-between-adverts counter and the achievement rules.
// One instance per gameplay scene load; every change of a stored value is written through.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class AudioSource;
class Image;
class PrefStore;
class Text;

class ScoreManager : public Component {
 public:
  static inline ClassValue<Ref<ScoreManager>> instance;

  Ref<Text> scoreText;
  Ref<Text> bestScoreText;
  Ref<Text> coinText;
  Ref<Text> goalText;
  Ref<Text> goalExplain;
  Ref<Text> jumpExplain;
  Ref<Text> coinExplain;
  Ref<Image> Done_Icon;
  int32_t goalToUnlock = 20;
  int32_t score = 0;
  AudioClipRef cheeringSound;
  Ref<AudioSource> source;

  int32_t bestScoreLvL01 = 0;
  int32_t bestScoreLvL02 = 0;
  int32_t bestScoreLvL03 = 0;
  int32_t bestScoreLvL04 = 0;
  int32_t bestScoreLvL05 = 0;
  int32_t bestScoreLvL06 = 0;
  int32_t bestScoreLvL07 = 0;
  int32_t bestScoreLvL08 = 0;
  int32_t bestScoreLvL09 = 0;
  int32_t bestScoreLvL10 = 0;

  static inline ClassValue<int32_t> level02Unlocked{0};
  static inline ClassValue<int32_t> level03Unlocked{0};
  static inline ClassValue<int32_t> level04Unlocked{0};
  static inline ClassValue<int32_t> level05Unlocked{0};
  static inline ClassValue<int32_t> level06Unlocked{0};
  static inline ClassValue<int32_t> level07Unlocked{0};
  static inline ClassValue<int32_t> level08Unlocked{0};
  static inline ClassValue<int32_t> level09Unlocked{0};
  static inline ClassValue<int32_t> level10Unlocked{0};

  int32_t coins = 0;
  int32_t total_Achievements_Unlocked = 0;
  int32_t achievement_01_Unlocked = 0;
  int32_t achievement_02_Unlocked = 0;
  int32_t achievement_03_Unlocked = 0;
  int32_t achievement_04_Unlocked = 0;
  int32_t achievement_05_Unlocked = 0;
  int32_t achievement_06_Unlocked = 0;
  int32_t achievement_07_Unlocked = 0;
  int32_t achievement_08_Unlocked = 0;
  int32_t achievement_09_Unlocked = 0;
  int32_t achievement_10_Unlocked = 0;
  int32_t trialsBeforeAds = 9;
  int32_t currentTrials = 0;
  int32_t totalGamesPlayed = 0;
  int32_t totalJumpsMade = 0;

  // What the run shows of itself (nothing here is saved): the level's best as the run began
  // (−1 when the current level has none), and the coins picked up on the course.
  int32_t bestAtStart = -1;
  int32_t runCoins = 0;
  // The run has raised the level's best.
  bool beatBest() const { return bestAtStart >= 0 && score > bestAtStart; }

  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;

  // A scoring landing (platform or coin).
  void IncrementScore();
  // A coin landing, right after its IncrementScore.
  void IncrementCoins();
  void SaveScore();
  void MakeInstance();

  void CheckGamesPlayed();
  void CheckJumpsMade();
  void ResetUnlocks();
  void ResetAchievement10();

  void UpdateCoins();
  void UpdateGamesPlayed();
  void UpdateJumpsMade();
  void UpdateTrials();
  void SaveTotalAchievementsUnlocked();

  void SaveUnlock02();
  void SaveUnlock03();
  void SaveUnlock04();
  void SaveUnlock05();
  void SaveUnlock06();
  void SaveUnlock07();
  void SaveUnlock08();
  void SaveUnlock09();
  void SaveUnlock10();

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

  static void Describe(Binder<ScoreManager>& b);

 private:
  void SaveUnlock(int nextLevel);
  void SaveAchievement(int number);
  void WriteAndFlush(const char* key, int32_t value);
  int32_t ReadStored(const char* key);
  void UnlockAchievement(int number);
  void CheckGoal();
  void CheckScoreAchievements();
  static void SetLabel(const Ref<Text>& label, int32_t value);

  int32_t shownBest_ = -1;
};

}  // namespace sky
