/*
 * Loads the stored achievement values into fields on creation, and on a reset zeroes them, writes
 * them back and reports them to the log. One table pairs each store key with its field, so
 * loading, zeroing and saving all walk the same rows. The named save methods pass a fixed row
 * number to Save, which gives each value an operation of its own that can be bound by name.
 */
#include "frontend/reset_achievements.h"

#include <array>

#include "frontend/achievement_summary.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"

namespace sky {

// A row holds a pointer to a member, not to an object, so the one static table serves any instance
// through this->*.
struct ResetAchievements::Value {
  const char* key;
  int32_t ResetAchievements::*field;
};

namespace {
const Registration<ResetAchievements> kResetAchievementsRegistration("ResetAchievements");
}

const ResetAchievements::Value* ResetAchievements::Values() {
  using R = ResetAchievements;
  // The row order is a contract with the save methods below, which pass literal row numbers: flag
  // n sits at row n + 2. Moving a row would make a named method save a different value. The keys
  // also differ in spelling from the names bound in Describe.
  static const std::array<Value, kValues> kTable{{
      {"TotalAchievementsUnlocked", &R::total_Achievements_Unlocked},
      {"TotalGamesPlayed", &R::totalGamesPlayed},
      {"TotalJumpsMade", &R::totalJumpsMade},
      {"Achievement01Unlocked", &R::achievement_01_Unlocked},
      {"Achievement02Unlocked", &R::achievement_02_Unlocked},
      {"Achievement03Unlocked", &R::achievement_03_Unlocked},
      {"Achievement04Unlocked", &R::achievement_04_Unlocked},
      {"Achievement05Unlocked", &R::achievement_05_Unlocked},
      {"Achievement06Unlocked", &R::achievement_06_Unlocked},
      {"Achievement07Unlocked", &R::achievement_07_Unlocked},
      {"Achievement08Unlocked", &R::achievement_08_Unlocked},
      {"Achievement09Unlocked", &R::achievement_09_Unlocked},
      {"Achievement10Unlocked", &R::achievement_10_Unlocked},
  }};
  // The table is static, so the pointer stays valid; it carries no length, and callers must stop
  // at kValues.
  return kTable.data();
}

void ResetAchievements::Describe(Binder<ResetAchievements>& b) {
  using R = ResetAchievements;
  b.Field("achievement_01_Unlocked", &R::achievement_01_Unlocked)
      .Field("achievement_02_Unlocked", &R::achievement_02_Unlocked)
      .Field("achievement_03_Unlocked", &R::achievement_03_Unlocked)
      .Field("achievement_04_Unlocked", &R::achievement_04_Unlocked)
      .Field("achievement_05_Unlocked", &R::achievement_05_Unlocked)
      .Field("achievement_06_Unlocked", &R::achievement_06_Unlocked)
      .Field("achievement_07_Unlocked", &R::achievement_07_Unlocked)
      .Field("achievement_08_Unlocked", &R::achievement_08_Unlocked)
      .Field("achievement_09_Unlocked", &R::achievement_09_Unlocked)
      .Field("achievement_10_Unlocked", &R::achievement_10_Unlocked)
      .Field("total_Achievements_Unlocked", &R::total_Achievements_Unlocked)
      .Field("totalGamesPlayed", &R::totalGamesPlayed)
      .Field("totalJumpsMade", &R::totalJumpsMade);
  b.Operation("ResetThemAll", &R::ResetThemAll)
      .Operation("NowSaveThem", &R::NowSaveThem)
      .Operation("SaveTotalAchievementsUnlocked", &R::SaveTotalAchievementsUnlocked)
      .Operation("UpdateGamesPlayed", &R::UpdateGamesPlayed)
      .Operation("UpdateJumpsMade", &R::UpdateJumpsMade)
      .Operation("SaveAchievement01", &R::SaveAchievement01)
      .Operation("SaveAchievement02", &R::SaveAchievement02)
      .Operation("SaveAchievement03", &R::SaveAchievement03)
      .Operation("SaveAchievement04", &R::SaveAchievement04)
      .Operation("SaveAchievement05", &R::SaveAchievement05)
      .Operation("SaveAchievement06", &R::SaveAchievement06)
      .Operation("SaveAchievement07", &R::SaveAchievement07)
      .Operation("SaveAchievement08", &R::SaveAchievement08)
      .Operation("SaveAchievement09", &R::SaveAchievement09)
      .Operation("SaveAchievement10", &R::SaveAchievement10);
}

void ResetAchievements::OnCreate() {
  PrefStore& prefs = engine().prefs();
  for (int i = 0; i < kValues; ++i) {
    const Value& v = Values()[i];
    // A missing key gives 0, so an empty store loads as nothing earned and nothing counted.
    this->*v.field = prefs.Has(v.key) ? prefs.ReadInt(v.key) : 0;
  }
}

// Every field is zeroed before the first save, because Save writes whatever the field holds at
// that moment.
void ResetAchievements::ResetThemAll() {
  for (int i = 0; i < kValues; ++i) this->*Values()[i].field = 0;
  NowSaveThem();
}

// Saves the fields as they stand, so when it is called on its own it writes the loaded values, not
// zeros. Each call flushes for itself.
void ResetAchievements::NowSaveThem() {
  SaveTotalAchievementsUnlocked();
  UpdateGamesPlayed();
  UpdateJumpsMade();
  SaveAchievement01();
  SaveAchievement02();
  SaveAchievement03();
  SaveAchievement04();
  SaveAchievement05();
  SaveAchievement06();
  SaveAchievement07();
  SaveAchievement08();
  SaveAchievement09();
  SaveAchievement10();
  // The summary is filled from the fields, not read back from the store; the braced flags must
  // stay in order 1 to 10.
  AchievementCounts counts{
      total_Achievements_Unlocked,
      totalGamesPlayed,
      totalJumpsMade,
      {achievement_01_Unlocked, achievement_02_Unlocked, achievement_03_Unlocked, achievement_04_Unlocked,
       achievement_05_Unlocked, achievement_06_Unlocked, achievement_07_Unlocked, achievement_08_Unlocked,
       achievement_09_Unlocked, achievement_10_Unlocked}};
  WriteAchievementSummary(engine().log(), counts);
}

// The index is not checked and must be 0 to 12. Save(5), for example, writes
// achievement_03_Unlocked under "Achievement03Unlocked".
void ResetAchievements::Save(int index) {
  const Value& v = Values()[index];
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt(v.key, this->*v.field);
  prefs.Flush();
}

void ResetAchievements::SaveTotalAchievementsUnlocked() { Save(0); }
void ResetAchievements::UpdateGamesPlayed() { Save(1); }
void ResetAchievements::UpdateJumpsMade() { Save(2); }
void ResetAchievements::SaveAchievement01() { Save(3); }
void ResetAchievements::SaveAchievement02() { Save(4); }
void ResetAchievements::SaveAchievement03() { Save(5); }
void ResetAchievements::SaveAchievement04() { Save(6); }
void ResetAchievements::SaveAchievement05() { Save(7); }
void ResetAchievements::SaveAchievement06() { Save(8); }
void ResetAchievements::SaveAchievement07() { Save(9); }
void ResetAchievements::SaveAchievement08() { Save(10); }
void ResetAchievements::SaveAchievement09() { Save(11); }
void ResetAchievements::SaveAchievement10() { Save(12); }

}  // namespace sky
