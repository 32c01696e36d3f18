/*
 * Keeps the run's score and the saved totals, and turns them into labels, level unlocks,
 * achievements and coin rewards. OnCreate loads the store and publishes `instance`, OnBegin counts
 * the new game, and IncrementScore and IncrementCoins feed the run. OnFrame then looks for a
 * reached goal or score achievement, and saves the best score while the game is paused. Two tables
 * tie levels and achievements to their fields, store keys and save methods, so loading and saving
 * go by row. Totals are matched with thresholds by equality, so a counter must be raised before it
 * is checked.
 */
#include "progress/score_manager.h"

#include <array>
#include <limits>

#include "frontend/purchase_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/achievement_unlocked.h"
#include "progress/next_level_manager.h"
#include "run/game_manager.h"

namespace sky {

namespace {
const Registration<ScoreManager> kScoreManagerRegistration("ScoreManager");

// Counters only grow; a damaged store holding a value near the top must not overflow.
int32_t Raised(int32_t value, int32_t by) {
  // The room left is compared instead of the sum, because signed overflow is undefined: at kMax -
  // 3, raising by 10 gives kMax. `by` must not be negative, or kMax - by would itself overflow.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  return value > kMax - by ? kMax : value + by;
}

// One row per level: where its best score lives and which level its goal unlocks.
struct LevelRow {
  // A pointer to member, so one constant table serves whichever ScoreManager applies it with
  // `this->*`.
  int32_t ScoreManager::*bestScore;
  const char* bestScoreKey;
  // Points at a class-wide value, not a member: the unlock state is shared by all instances.
  ClassValue<int32_t>* nextUnlocked;  // null for the last level
  const char* nextUnlockedKey;
  void (ScoreManager::*saveUnlock)();
};

struct AchievementRow {
  // 0 while locked, 1 once earned.
  int32_t ScoreManager::*flag;
  const char* key;
  // Coins that UnlockAchievement adds to the purse.
  int32_t reward;
  void (ScoreManager::*save)();
};

using SM = ScoreManager;

// Row i holds the best score of level i + 1 and the unlock of level i + 2, so the first row has
// level 1's best and level 2's unlock. RowForCurrentLevel and SaveUnlock both compute their index
// from this order.
const std::array<LevelRow, 10> kLevels{{
    {&SM::bestScoreLvL01, "BestScoreLvL01", &SM::level02Unlocked, "Level02Unlocked", &SM::SaveUnlock02},
    {&SM::bestScoreLvL02, "BestScoreLvL02", &SM::level03Unlocked, "Level03Unlocked", &SM::SaveUnlock03},
    {&SM::bestScoreLvL03, "BestScoreLvL03", &SM::level04Unlocked, "Level04Unlocked", &SM::SaveUnlock04},
    {&SM::bestScoreLvL04, "BestScoreLvL04", &SM::level05Unlocked, "Level05Unlocked", &SM::SaveUnlock05},
    {&SM::bestScoreLvL05, "BestScoreLvL05", &SM::level06Unlocked, "Level06Unlocked", &SM::SaveUnlock06},
    {&SM::bestScoreLvL06, "BestScoreLvL06", &SM::level07Unlocked, "Level07Unlocked", &SM::SaveUnlock07},
    {&SM::bestScoreLvL07, "BestScoreLvL07", &SM::level08Unlocked, "Level08Unlocked", &SM::SaveUnlock08},
    {&SM::bestScoreLvL08, "BestScoreLvL08", &SM::level09Unlocked, "Level09Unlocked", &SM::SaveUnlock09},
    {&SM::bestScoreLvL09, "BestScoreLvL09", &SM::level10Unlocked, "Level10Unlocked", &SM::SaveUnlock10},
    {&SM::bestScoreLvL10, "BestScoreLvL10", nullptr, nullptr, nullptr},
}};

// Achievement N is row N - 1.
const std::array<AchievementRow, 10> kAchievements{{
    {&SM::achievement_01_Unlocked, "Achievement01Unlocked", 10, &SM::SaveAchievement01},
    {&SM::achievement_02_Unlocked, "Achievement02Unlocked", 50, &SM::SaveAchievement02},
    {&SM::achievement_03_Unlocked, "Achievement03Unlocked", 100, &SM::SaveAchievement03},
    {&SM::achievement_04_Unlocked, "Achievement04Unlocked", 250, &SM::SaveAchievement04},
    {&SM::achievement_05_Unlocked, "Achievement05Unlocked", 10, &SM::SaveAchievement05},
    {&SM::achievement_06_Unlocked, "Achievement06Unlocked", 25, &SM::SaveAchievement06},
    {&SM::achievement_07_Unlocked, "Achievement07Unlocked", 50, &SM::SaveAchievement07},
    {&SM::achievement_08_Unlocked, "Achievement08Unlocked", 100, &SM::SaveAchievement08},
    {&SM::achievement_09_Unlocked, "Achievement09Unlocked", 500, &SM::SaveAchievement09},
    {&SM::achievement_10_Unlocked, "Achievement10Unlocked", 0, &SM::SaveAchievement10},
}};

// Which total of games played (or jumps made) earns which achievement, tested in this order.
struct Threshold {
  // Compared with ==, which works because the totals go up by one and are checked after each step.
  int32_t count;
  int achievement;
};
// The 10th game earns achievement 1, the 1000th achievement 4. Numbers 5, 6 and 10 are in neither
// list, since CheckScoreAchievements handles them.
constexpr std::array<Threshold, 4> kGamesPlayed{{{10, 1}, {100, 2}, {500, 3}, {1000, 4}}};
constexpr std::array<Threshold, 3> kJumpsMade{{{500, 7}, {1000, 8}, {10000, 9}}};

// The row of PurchaseManager::currentLevel, read afresh each time; none outside 1 … 10.
const LevelRow* RowForCurrentLevel() {
  int32_t level = PurchaseManager::currentLevel;
  // Level 0 or 11 gives null, and the callers then skip their level-specific work.
  if (level < 1 || level > static_cast<int32_t>(kLevels.size())) return nullptr;
  return &kLevels[static_cast<size_t>(level - 1)];
}

// `number` runs from 1 to 10; 1 is the first row.
const AchievementRow& Achievement(int number) { return kAchievements[static_cast<size_t>(number - 1)]; }

}  // namespace

// A key that was never written reads as 0, which stands for locked, no score or an empty purse.
int32_t ScoreManager::ReadStored(const char* key) {
  PrefStore& prefs = engine().prefs();
  return prefs.Has(key) ? prefs.ReadInt(key) : 0;
}

// Flushes on every call, so each jump or coin that is counted also costs a flush.
void ScoreManager::WriteAndFlush(const char* key, int32_t value) {
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt(key, value);
  prefs.Flush();
}

void ScoreManager::SetLabel(const Ref<Text>& label, int32_t value) {
  if (label) label->text = std::to_string(value);
}

// -- Creation and frames --------------------------------------------------------------------

void ScoreManager::OnCreate() {
  for (const AchievementRow& a : kAchievements) this->*a.flag = ReadStored(a.key);
  totalGamesPlayed = ReadStored("TotalGamesPlayed");
  totalJumpsMade = ReadStored("TotalJumpsMade");
  total_Achievements_Unlocked = ReadStored("TotalAchievementsUnlocked");

  currentTrials = ReadStored("CurrentTrials");
  // The trial count drives a cycle over scene loads. With trialsBeforeAds at 3, a stored 3 turns
  // ads on and OnBegin stores 4; the next load finds 4, starts again from 0 and turns ads off.
  // Below the limit showAds is left as it was.
  if (currentTrials == trialsBeforeAds) GameManager::showAds = true;
  if (currentTrials > trialsBeforeAds) {
    currentTrials = 0;
    GameManager::showAds = false;
  }

  coins = ReadStored("Coins");
  for (const LevelRow& row : kLevels) {
    this->*row.bestScore = ReadStored(row.bestScoreKey);
    // Replaces the class-wide unlock with the stored one on each creation; the last level has
    // nothing to unlock and is passed over.
    if (row.nextUnlocked) *row.nextUnlocked = ReadStored(row.nextUnlockedKey);
  }

  // A missing object gives an empty reference, and SetLabel ignores those.
  auto label = [this](const char* name) -> Ref<Text> {
    Object* o = engine().Find(name);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  scoreText = label("Score Text");
  bestScoreText = label("Best Score Text");
  coinText = label("Coins Text");
  goalText = label("Level Goal Text");
  goalExplain = label("Goal Explain");
  jumpExplain = label("Jumps Explain");
  coinExplain = label("Coins Explain");
  source = GetComponent<AudioSource>();

  // Comes last, so whoever reaches this object through `instance` finds the stored values and
  // labels in place.
  MakeInstance();
}

void ScoreManager::MakeInstance() {
  if (!instance.Live()) instance = Ref<ScoreManager>(this);
}

void ScoreManager::OnBegin() {
  if (const LevelRow* row = RowForCurrentLevel()) {
    // Stays fixed for the run while SaveScore raises the row's best, so the game-over panel and
    // the new-best banner can still tell what there was to beat.
    bestAtStart = this->*row->bestScore;
    // Starts equal to the label's value, so OnFrame rewrites the label only when the number
    // changes.
    shownBest_ = bestAtStart;
    SetLabel(bestScoreText, this->*row->bestScore);
    // An unlocked next level means this level's goal was met before. On the last level the icon is
    // left as the scene has it.
    if (row->nextUnlocked && Done_Icon) Done_Icon->enabled = *row->nextUnlocked == 1;
  }
  SetLabel(goalText, goalToUnlock);
  SetLabel(coinText, coins);

  // Raised after OnCreate has made its choice about ads, so this run's count affects the next
  // load.
  currentTrials = Raised(currentTrials, 1);
  totalGamesPlayed = Raised(totalGamesPlayed, 1);
  // Needs the raised total: a stored 9 becomes 10 here and earns achievement 1. The next run
  // starts from 10 and counts 11, so it does not earn it again.
  CheckGamesPlayed();
  UpdateGamesPlayed();
  UpdateTrials();

  Log& log = engine().log();
  log.Write(std::to_string(currentTrials));
  log.Write("current jumps " + std::to_string(totalJumpsMade));
  log.Write("current games " + std::to_string(totalGamesPlayed));
}

void ScoreManager::OnFrame() {
  CheckGoal();
  CheckScoreAchievements();
  // SaveScore returns early unless the best is beaten, so a long pause does not write in every
  // frame.
  if (GameManager::isPaused) SaveScore();
  // Once beaten, the best on the screen follows the run (the store follows it through SaveScore).
  if (beatBest() && score != shownBest_) {
    shownBest_ = score;
    SetLabel(bestScoreText, score);
  }
}

void ScoreManager::CheckGoal() {
  const LevelRow* row = RowForCurrentLevel();
  // The score can rest on the goal for many frames; the test for a still locked next level lets
  // the steps below run once.
  if (!row || !row->nextUnlocked || score != goalToUnlock || *row->nextUnlocked != 0) return;
  *row->nextUnlocked = 1;
  (this->*row->saveUnlock)();
  if (Done_Icon) Done_Icon->enabled = true;
  if (NextLevelManager::instance.Live()) NextLevelManager::instance->NextLevelShowPanel();
  // Emptied even if no panel was live, so nothing more is announced until a NextLevelManager
  // registers again.
  NextLevelManager::instance.Reset();
}

// -- Scoring ----------------------------------------------------------------------------------

void ScoreManager::IncrementScore() {
  // Raised before CheckJumpsMade, which looks for an exact total: with 499 stored, this jump makes
  // 500 and earns achievement 7.
  totalJumpsMade = Raised(totalJumpsMade, 1);
  CheckJumpsMade();
  UpdateJumpsMade();
  // The level goal and the score achievements are not tested here; the next OnFrame does that.
  score = Raised(score, 1);
  SetLabel(scoreText, score);
}

void ScoreManager::IncrementCoins() {
  coins = Raised(coins, 1);
  // Counts only coins picked up in this run. Achievement rewards go into `coins` alone, so the
  // game-over panel does not show them.
  runCoins = Raised(runCoins, 1);
  SetLabel(coinText, coins);
  UpdateCoins();
}

void ScoreManager::SaveScore() {
  const LevelRow* row = RowForCurrentLevel();
  if (!row) return;
  PrefStore& prefs = engine().prefs();
  // The stored best counts first; the loaded field stands in only while the key does not exist.
  int32_t best = prefs.Has(row->bestScoreKey) ? prefs.ReadInt(row->bestScoreKey) : this->*row->bestScore;
  // An equal score writes nothing: with a best of 14, 14 returns here and 15 is stored. A first
  // run that scores 0 does not create the key.
  if (best >= score) return;
  this->*row->bestScore = score;
  prefs.WriteInt(row->bestScoreKey, score);
  prefs.Flush();
}

// -- Achievements -----------------------------------------------------------------------------

void ScoreManager::CheckGamesPlayed() {
  // No flag is tested, since a total equals each count in just one game.
  for (const Threshold& t : kGamesPlayed)
    if (totalGamesPlayed == t.count) UnlockAchievement(t.achievement);
}

void ScoreManager::CheckJumpsMade() {
  for (const Threshold& t : kJumpsMade)
    if (totalJumpsMade == t.count) UnlockAchievement(t.achievement);
}

void ScoreManager::CheckScoreAchievements() {
  // The flag is needed here, because the score may stay at 10 for many frames and each would pay
  // the reward again.
  if (score == 10 && achievement_05_Unlocked == 0) UnlockAchievement(5);
  if (score == 25 && achievement_06_Unlocked == 0) UnlockAchievement(6);
  // Tested after the two above, so it can follow in the same frame: with 8 unlocked and a score of
  // 10, achievement 5 makes 9 and this one makes 10.
  if (total_Achievements_Unlocked == 9 && achievement_10_Unlocked == 0) {
    // Done in place, without UnlockAchievement, so achievement 10 brings no cheer, coins or panel.
    achievement_10_Unlocked = 1;
    SaveAchievement10();
    total_Achievements_Unlocked = Raised(total_Achievements_Unlocked, 1);
    SaveTotalAchievementsUnlocked();
  }
}

// Does not look at the flag, so the caller must make sure the achievement is newly earned; a
// second call would count it and pay for it again.
void ScoreManager::UnlockAchievement(int number) {
  const AchievementRow& a = Achievement(number);
  if (source && cheeringSound) source->PlayOneShot(cheeringSound);
  // Set before the save below, which writes whatever the flag holds at that moment.
  this->*a.flag = 1;
  (this->*a.save)();
  total_Achievements_Unlocked = Raised(total_Achievements_Unlocked, 1);
  SaveTotalAchievementsUnlocked();
  // Achievement 3, for example, adds 100. The new sum is stored and shown at once.
  coins = Raised(coins, a.reward);
  UpdateCoins();
  SetLabel(coinText, coins);
  // Only the first unlock of a scene load gets the panel; the panel registers again only
  // when the next gameplay scene creates it.
  if (AchievementUnlocked::instance.Live()) AchievementUnlocked::instance->AchievementShowPanel();
  AchievementUnlocked::instance.Reset();
}

void ScoreManager::ResetUnlocks() {
  // Only the total goes back to 0; the achievement flags and their keys keep their values.
  total_Achievements_Unlocked = 0;
  SaveTotalAchievementsUnlocked();
  engine().log().Write("Total unlocks " + std::to_string(total_Achievements_Unlocked));
}

void ScoreManager::ResetAchievement10() {
  achievement_05_Unlocked = 0;
  SaveAchievement05();
  engine().log().Write("Achievement 05 " + std::to_string(achievement_10_Unlocked));
}

// -- Save operations --------------------------------------------------------------------------

void ScoreManager::UpdateCoins() { WriteAndFlush("Coins", coins); }
// These save operations write the field as it stands, so the caller changes it first.
void ScoreManager::UpdateGamesPlayed() { WriteAndFlush("TotalGamesPlayed", totalGamesPlayed); }
void ScoreManager::UpdateJumpsMade() { WriteAndFlush("TotalJumpsMade", totalJumpsMade); }
void ScoreManager::UpdateTrials() { WriteAndFlush("CurrentTrials", currentTrials); }
void ScoreManager::SaveTotalAchievementsUnlocked() {
  WriteAndFlush("TotalAchievementsUnlocked", total_Achievements_Unlocked);
}

// `nextLevel` is the level being unlocked, from 2 to 10, and its data sits in the row of the level
// before it: 2 uses row 0, 10 uses row 8. The last row has no unlock to save.
void ScoreManager::SaveUnlock(int nextLevel) {
  const LevelRow& row = kLevels[static_cast<size_t>(nextLevel - 2)];
  WriteAndFlush(row.nextUnlockedKey, *row.nextUnlocked);
}

// One method per level, as the table's saveUnlock pointers take no argument; Describe binds the
// same methods by name.
void ScoreManager::SaveUnlock02() { SaveUnlock(2); }
void ScoreManager::SaveUnlock03() { SaveUnlock(3); }
void ScoreManager::SaveUnlock04() { SaveUnlock(4); }
void ScoreManager::SaveUnlock05() { SaveUnlock(5); }
void ScoreManager::SaveUnlock06() { SaveUnlock(6); }
void ScoreManager::SaveUnlock07() { SaveUnlock(7); }
void ScoreManager::SaveUnlock08() { SaveUnlock(8); }
void ScoreManager::SaveUnlock09() { SaveUnlock(9); }
void ScoreManager::SaveUnlock10() { SaveUnlock(10); }

// Stores the current flag, so it records a cleared achievement as well as an earned one.
void ScoreManager::SaveAchievement(int number) {
  const AchievementRow& a = Achievement(number);
  WriteAndFlush(a.key, this->*a.flag);
}

// Wrappers without arguments, for the `save` column of kAchievements and for Describe.
void ScoreManager::SaveAchievement01() { SaveAchievement(1); }
void ScoreManager::SaveAchievement02() { SaveAchievement(2); }
void ScoreManager::SaveAchievement03() { SaveAchievement(3); }
void ScoreManager::SaveAchievement04() { SaveAchievement(4); }
void ScoreManager::SaveAchievement05() { SaveAchievement(5); }
void ScoreManager::SaveAchievement06() { SaveAchievement(6); }
void ScoreManager::SaveAchievement07() { SaveAchievement(7); }
void ScoreManager::SaveAchievement08() { SaveAchievement(8); }
void ScoreManager::SaveAchievement09() { SaveAchievement(9); }
void ScoreManager::SaveAchievement10() { SaveAchievement(10); }

// -- Binding ----------------------------------------------------------------------------------

void ScoreManager::Describe(Binder<ScoreManager>& b) {
  // Bound fields such as `coins` and the totals are read from the store in OnCreate, whereas no
  // method here assigns goalToUnlock or trialsBeforeAds. The level unlocks go through ClassField
  // because they belong to the class, not to one object.
  b.Field("Done_Icon", &ScoreManager::Done_Icon)
      .Field("goalToUnlock", &ScoreManager::goalToUnlock)
      .Field("score", &ScoreManager::score)
      .Field("cheeringSound", &ScoreManager::cheeringSound)
      .Field("coins", &ScoreManager::coins)
      .Field("total_Achievements_Unlocked", &ScoreManager::total_Achievements_Unlocked)
      .Field("trialsBeforeAds", &ScoreManager::trialsBeforeAds)
      .Field("currentTrials", &ScoreManager::currentTrials)
      .Field("totalGamesPlayed", &ScoreManager::totalGamesPlayed)
      .Field("totalJumpsMade", &ScoreManager::totalJumpsMade)
      .Operation("IncrementScore", &ScoreManager::IncrementScore)
      .Operation("IncrementCoins", &ScoreManager::IncrementCoins)
      .Operation("SaveScore", &ScoreManager::SaveScore)
      .Operation("MakeInstance", &ScoreManager::MakeInstance)
      .Operation("CheckGamesPlayed", &ScoreManager::CheckGamesPlayed)
      .Operation("CheckJumpsMade", &ScoreManager::CheckJumpsMade)
      .Operation("ResetUnlocks", &ScoreManager::ResetUnlocks)
      .Operation("ResetAchievement10", &ScoreManager::ResetAchievement10)
      .Operation("UpdateCoins", &ScoreManager::UpdateCoins)
      .Operation("UpdateGamesPlayed", &ScoreManager::UpdateGamesPlayed)
      .Operation("UpdateJumpsMade", &ScoreManager::UpdateJumpsMade)
      .Operation("UpdateTrials", &ScoreManager::UpdateTrials)
      .Operation("SaveTotalAchievementsUnlocked", &ScoreManager::SaveTotalAchievementsUnlocked)
      .Operation("SaveUnlock02", &ScoreManager::SaveUnlock02)
      .Operation("SaveUnlock03", &ScoreManager::SaveUnlock03)
      .Operation("SaveUnlock04", &ScoreManager::SaveUnlock04)
      .Operation("SaveUnlock05", &ScoreManager::SaveUnlock05)
      .Operation("SaveUnlock06", &ScoreManager::SaveUnlock06)
      .Operation("SaveUnlock07", &ScoreManager::SaveUnlock07)
      .Operation("SaveUnlock08", &ScoreManager::SaveUnlock08)
      .Operation("SaveUnlock09", &ScoreManager::SaveUnlock09)
      .Operation("SaveUnlock10", &ScoreManager::SaveUnlock10)
      .Operation("SaveAchievement01", &ScoreManager::SaveAchievement01)
      .Operation("SaveAchievement02", &ScoreManager::SaveAchievement02)
      .Operation("SaveAchievement03", &ScoreManager::SaveAchievement03)
      .Operation("SaveAchievement04", &ScoreManager::SaveAchievement04)
      .Operation("SaveAchievement05", &ScoreManager::SaveAchievement05)
      .Operation("SaveAchievement06", &ScoreManager::SaveAchievement06)
      .Operation("SaveAchievement07", &ScoreManager::SaveAchievement07)
      .Operation("SaveAchievement08", &ScoreManager::SaveAchievement08)
      .Operation("SaveAchievement09", &ScoreManager::SaveAchievement09)
      .Operation("SaveAchievement10", &ScoreManager::SaveAchievement10)
      .ClassField("level02Unlocked", &level02Unlocked)
      .ClassField("level03Unlocked", &level03Unlocked)
      .ClassField("level04Unlocked", &level04Unlocked)
      .ClassField("level05Unlocked", &level05Unlocked)
      .ClassField("level06Unlocked", &level06Unlocked)
      .ClassField("level07Unlocked", &level07Unlocked)
      .ClassField("level08Unlocked", &level08Unlocked)
      .ClassField("level09Unlocked", &level09Unlocked)
      .ClassField("level10Unlocked", &level10Unlocked);
}

}  // namespace sky
