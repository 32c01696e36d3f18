/*
 * Opens the achievements screen on a prepared store and reads back what the player would see: the
 * face and progress label of each entry, the panel states and the log. Values have to be stored
 * before the scene is opened, because an open screen keeps what it read. Entry folds one
 * achievement into a single string, so a whole screen is compared as one list. The reset test also
 * follows the store's journal, to check which keys are written, in what order and when they are
 * flushed.
 */
#include "frontend/achievements_manager.h"

#include <gtest/gtest.h>

#include "frontend/reset_achievements.h"
#include "frontend_fixture.h"

namespace sky::test {
namespace {

// Pads to two digits, as the scene's object names need: 3 gives "03" and 10 gives "10".
std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The order counts: the reset test expects its writes in this sequence, and it fills the first
// three as counters and the other ten as flags.
const std::vector<std::string> kThirteenKeys{
    "TotalAchievementsUnlocked", "TotalGamesPlayed",      "TotalJumpsMade",        "Achievement01Unlocked",
    "Achievement02Unlocked",     "Achievement03Unlocked", "Achievement04Unlocked", "Achievement05Unlocked",
    "Achievement06Unlocked",     "Achievement07Unlocked", "Achievement08Unlocked", "Achievement09Unlocked",
    "Achievement10Unlocked"};

class AchievementsScreenTest : public FrontendFixture {
 protected:
  AchievementsManager& Screen() { return *engine->FindComponent<AchievementsManager>(); }
  // "earned" or "not earned" when the faces agree, with the progress label.
  std::string Entry(int n) {
    // Each entry has two faces in the scene, one for each outcome, and exactly one of them should
    // be visible.
    const std::string active = StateOf(Group("Face " + Two(n) + " Active"));
    const std::string inactive = StateOf(Group("Face " + Two(n) + " Inactive"));
    // Any other pairing returns both raw states, such as "shown/shown", so a failed comparison
    // says what was on screen.
    std::string face = active == "shown" && inactive == "hidden"   ? "earned"
                       : active == "hidden" && inactive == "shown" ? "not earned"
                                                                   : active + "/" + inactive;
    return face + ": " + TextOf("Progress " + Two(n));
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (int n = 1; n <= 10; ++n) out.push_back(Entry(n));
    return out;
  }
};

// What an empty store must show, used for a first start and again after a reset. The dot groups
// thousands, so 1.000 is one thousand. The fifth and sixth entries have no count to show, and the
// tenth counts achievements out of nine.
const std::vector<std::string> kFreshInstall{
    "not earned: 0/10 games",     "not earned: 0/100 games",  "not earned: 0/500 games", "not earned: 0/1.000 games",
    "not earned: Pending",        "not earned: Pending",      "not earned: 0/500 jumps", "not earned: 0/1.000 jumps",
    "not earned: 0/10.000 jumps", "not earned: 0/9 completed"};

TEST_F(AchievementsScreenTest, FreshInstallShowsNothingEarnedAndZeroCounts) {
  Open("AchievementsScreen");
  EXPECT_EQ(Entries(), kFreshInstall);
  EXPECT_EQ(StateOf(Group("Buttons Panel")), "shown");
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(StateOf(Group("Detail " + Two(n))), "hidden") << n;
}

// One games counter feeds entries 1 to 4 and one jumps counter feeds 7 to 9. An earned entry drops
// its count for "Completed", while the tenth takes its 2 from the stored total.
TEST_F(AchievementsScreenTest, EarnedEntriesReadCompletedAndTheRestCount) {
  Stored("TotalGamesPlayed", 37);
  Stored("TotalJumpsMade", 612);
  Stored("Achievement01Unlocked", 1);
  Stored("Achievement07Unlocked", 1);
  Stored("TotalAchievementsUnlocked", 2);
  Open("AchievementsScreen");
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"earned: Completed", "not earned: 37/100 games", "not earned: 37/500 games",
                                      "not earned: 37/1.000 games", "not earned: Pending", "not earned: Pending",
                                      "earned: Completed", "not earned: 612/1.000 jumps",
                                      "not earned: 612/10.000 jumps", "not earned: 2/9 completed"}));
}

// The face follows the stored flag and not the count: 1234 games are far past the 10 needed, yet
// without the flag the entry stays unearned and shows the full number.
TEST_F(AchievementsScreenTest, CountsAreNotCapped) {
  Stored("TotalGamesPlayed", 1234);
  Open("AchievementsScreen");
  EXPECT_EQ(Entry(1), "not earned: 1234/10 games");
}

// The whole captured log is compared, so an extra, missing or reordered line fails: three totals
// first, then the ten flags by number.
TEST_F(AchievementsScreenTest, WritesItsSixteenLines) {
  Stored("TotalGamesPlayed", 37);
  Stored("TotalJumpsMade", 612);
  Stored("Achievement05Unlocked", 1);
  Stored("TotalAchievementsUnlocked", 1);
  Open("AchievementsScreen");
  EXPECT_EQ(log.captured(),
            (std::vector<std::string>{"Total achievements completed is 1", "Total number of games played is 37",
                                      "Total jumps made is 612", "Achievement 1 is 0", "Achievement 2 is 0",
                                      "Achievement 3 is 0", "Achievement 4 is 0", "Achievement 5 is 1",
                                      "Achievement 6 is 0", "Achievement 7 is 0", "Achievement 8 is 0",
                                      "Achievement 9 is 0", "Achievement 10 is 0"}));
}

// An open detail panel leaves the list inert and not hidden, so the list gives up its input until
// the panel is closed.
TEST_F(AchievementsScreenTest, DetailPanelOpensOverTheListAndClosesBack) {
  Open("AchievementsScreen");
  Tap("Entry 03");
  EXPECT_EQ(StateOf(Group("Buttons Panel")), "inert");
  EXPECT_EQ(StateOf(Group("Detail 03")), "shown");
  Tap("Entry 04");  // the list takes no input now
  EXPECT_EQ(StateOf(Group("Detail 04")), "hidden");
  Tap("Detail 03 Close");
  EXPECT_EQ(StateOf(Group("Buttons Panel")), "shown");
  EXPECT_EQ(StateOf(Group("Detail 03")), "hidden");
}

// All ten panels are checked after each tap, so an entry that opens a wrong or a second panel is
// caught. The close is needed before the next round, because the list ignores taps while a panel
// is open.
TEST_F(AchievementsScreenTest, EveryEntryOpensAndClosesItsOwnPanel) {
  Open("AchievementsScreen");
  for (int n = 1; n <= 10; ++n) {
    Tap("Entry " + Two(n));
    for (int m = 1; m <= 10; ++m) EXPECT_EQ(StateOf(Group("Detail " + Two(m))), m == n ? "shown" : "hidden");
    Tap("Detail " + Two(n) + " Close");
    EXPECT_EQ(StateOf(Group("Detail " + Two(n))), "hidden");
  }
}

// The keys start as 40, 41, 42 and then ones, none of them zero, so a key that the reset misses
// shows. The kept keys stand for other progress that must survive.
TEST_F(AchievementsScreenTest, ResetZeroesExactlyTheThirteenKeysInOrder) {
  for (size_t i = 0; i < kThirteenKeys.size(); ++i) Stored(kThirteenKeys[i], i < 3 ? 40 + static_cast<int>(i) : 1);
  const std::vector<std::pair<std::string, int32_t>> kept{{"Coins", 815},         {"Character_09_Unlocked", 1},
                                                          {"Level02Unlocked", 1}, {"BestScoreLvL01", 33},
                                                          {"CurrentTrials", 4},   {"Background_03_Unlocked", 1}};
  for (auto& [key, value] : kept) Stored(key, value);
  Open("AchievementsScreen");
  // Drops the lines written while the screen opened, so the count of 13 below covers the reset
  // alone. The journal is switched on after the seeding for the same reason.
  log.TakeCaptured();
  prefs.SetJournal(true);

  engine->FindComponent<ResetAchievements>()->ResetThemAll();

  // Each write has its own flush, which makes 26 events for 13 keys; a reset cut short keeps the
  // keys it has already zeroed.
  std::vector<MemoryPrefStore::Event> expected;
  for (auto& key : kThirteenKeys) {
    expected.push_back(Write(key, 0));
    expected.push_back(Flushed());
  }
  // Equality also proves that no other key was written during the reset.
  EXPECT_EQ(Journal(), expected);
  for (auto& [key, value] : kept) EXPECT_EQ(prefs.ReadInt(key), value) << key;
  EXPECT_EQ(log.captured().size(), 13u);
  EXPECT_TRUE(Logged("Total achievements completed is 0"));
  EXPECT_TRUE(Logged("Achievement 10 is 0"));

  // The screen already open keeps its old values; opening it again shows a fresh start.
  EXPECT_EQ(Entry(1), "earned: Completed");
  Open("AchievementsScreen");
  EXPECT_EQ(Entries(), kFreshInstall);
}

}  // namespace
}  // namespace sky::test
