/*
 * Plays short runs against an in-memory preference store and checks when an achievement is earned
 * and what it leaves behind: saved flag, total, coins, label, cheer and panel. The tests seed
 * counters first, then start a run and step a frame, because a game is counted in that first frame
 * while a jump is counted inside IncrementScore. Achievements for the score itself come from
 * checks made during a frame, so they need a step after the landing. Where the order of saves
 * matters, the journal is switched on just before the step under test.
 */
#include <gtest/gtest.h>

#include "progress/achievement_unlocked.h"
#include "progress_fixture.h"
#include "run/game_manager.h"

namespace sky::test {
namespace {

class AchievementsTest : public ProgressTest {
 protected:
  // Pads a single digit to two places, so 7 gives "Achievement07Unlocked" and 10 gives
  // "Achievement10Unlocked". A key built without the padding would name a different entry in the
  // store.
  static std::string FlagKey(int n) {
    return std::string("Achievement") + (n < 10 ? "0" : "") + std::to_string(n) + "Unlocked";
  }
};

// One counter seeded one short of its threshold, so that a single run or landing reaches it: 9
// games stored plus this run makes 10.
struct CounterCase {
  const char* counter;
  int32_t before;  // stored before the run
  int achievement;
  int32_t reward;
};

// Games played count as the run begins; jumps made at a landing.
class CounterAchievement : public AchievementsTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterAchievement, IsEarnedOnTheExactCountWithSoundCoinsAndThePanel) {
  const CounterCase& c = GetParam();
  // The two counters move at different moments. A games case has already been earned by the end of
  // the first frame, while a jumps case still needs the landing below.
  bool games = std::string(c.counter) == "TotalGamesPlayed";
  Store(c.counter, c.before);
  Store("Coins", 7);
  Store("TotalAchievementsUnlocked", 2);
  StartRun(1);
  Frames(1);
  // Recording starts after the first frame, so the journal of a jumps case holds the writes of the
  // landing alone.
  prefs.SetJournal(true);
  if (!games) scorer().IncrementScore();

  EXPECT_EQ(Stored(FlagKey(c.achievement)), 1);
  EXPECT_EQ(Stored("TotalAchievementsUnlocked"), 3);
  EXPECT_EQ(Stored("Coins"), 7 + c.reward);
  EXPECT_EQ(Label("Coins Text"), std::to_string(7 + c.reward));
  ASSERT_EQ(Plays("cheer").size(), 1u);
  EXPECT_EQ(Plays("cheer")[0].source, "Score Manager");
  EXPECT_TRUE(Active("Achievement Panel Holder"));
  EXPECT_EQ(PanelState("Achievement Panel Holder"), "FadeIn");
  // Showing the panel gives up the shared instance, which is why a later unlock in the same run
  // finds no panel to show.
  EXPECT_FALSE(AchievementUnlocked::instance.Live());
  if (!games) {
    // The unlock is saved before the landing's own jump count, and before the score label moves.
    EXPECT_EQ(prefs.journal(),
              (Journal{Write(FlagKey(c.achievement), 1), Flushed(), Write("TotalAchievementsUnlocked", 3), Flushed(),
                       Write("Coins", 7 + c.reward), Flushed(), Write("TotalJumpsMade", c.before + 1), Flushed()}));
  }
}

// The test name joins counter and achievement number, as in TotalJumpsMade7. The counter alone
// repeats across cases, and gtest needs names that are unique within a suite.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, CounterAchievement,
    ::testing::Values(CounterCase{"TotalGamesPlayed", 9, 1, 10}, CounterCase{"TotalGamesPlayed", 99, 2, 50},
                      CounterCase{"TotalGamesPlayed", 499, 3, 100}, CounterCase{"TotalGamesPlayed", 999, 4, 250},
                      CounterCase{"TotalJumpsMade", 499, 7, 50}, CounterCase{"TotalJumpsMade", 999, 8, 100},
                      CounterCase{"TotalJumpsMade", 9999, 9, 500}),
    [](const auto& info) { return std::string(info.param.counter) + std::to_string(info.param.achievement); });

TEST_F(AchievementsTest, TheTenthRunSavesFlagTotalCoinsThenTheCounters) {
  Store("TotalGamesPlayed", 9);
  Store("Coins", 3);
  StartRun(2);
  // Switched on before the first frame, since that frame does both the unlock and the counting.
  // The 9 stored games become 10, and the balance goes from 3 to 13, with the achievement's saves
  // ahead of the counters'.
  prefs.SetJournal(true);
  Frames(1);
  EXPECT_EQ(prefs.journal(), (Journal{Write("Achievement01Unlocked", 1), Flushed(),
                                      Write("TotalAchievementsUnlocked", 1), Flushed(), Write("Coins", 13), Flushed(),
                                      Write("TotalGamesPlayed", 10), Flushed(), Write("CurrentTrials", 1), Flushed()}));
}

// A threshold is met by equality, not by being at or above it. The stored 10 games become 11 and
// the stored 500 jumps become 501, so both have stepped over their mark.
TEST_F(AchievementsTest, CountsPastAThresholdEarnNothing) {
  for (auto [key, value] : {std::pair{"TotalGamesPlayed", 10}, std::pair{"TotalJumpsMade", 500}}) {
    SCOPED_TRACE(key);
    // A fresh store for each pair keeps the counters and flags of the first pass out of the
    // second.
    prefs = MemoryPrefStore();
    Store(key, value);
    StartRun(1);
    Frames(1);
    scorer().IncrementScore();
    Frames(1);
    // Nothing in this test stores the total, and -999 is the reading expected while the key stays
    // unwritten.
    EXPECT_EQ(Stored("TotalAchievementsUnlocked"), -999);
    EXPECT_TRUE(Plays("cheer").empty());
  }
}

// Two score achievements in one run: 100 coins plus 10 at score 10, then plus 25 at score 25,
// which ends at 135.
TEST_F(AchievementsTest, OnlyTheFirstUnlockOfARunShowsThePanelTheSecondStillPays) {
  Store("Coins", 100);
  StartRun(1);
  Frames(1);
  ScoreWithFrames(10);
  EXPECT_EQ(Stored("Achievement05Unlocked"), 1);
  EXPECT_TRUE(Active("Achievement Panel Holder"));
  EXPECT_EQ(Label("Coins Text"), "110");
  // Longer than the panel's four-second timeline, so the later check that it is inactive cannot be
  // confused with the first showing.
  Seconds(4.5);
  EXPECT_FALSE(Active("Achievement Panel Holder"));

  ScoreWithFrames(15);  // 25
  EXPECT_EQ(Stored("Achievement06Unlocked"), 1);
  EXPECT_EQ(Stored("Coins"), 135);
  EXPECT_EQ(Label("Coins Text"), "135");
  EXPECT_EQ(Plays("cheer").size(), 2u);
  EXPECT_FALSE(Active("Achievement Panel Holder")) << "the panel was used up by the first unlock";
  EXPECT_EQ(Stored("TotalAchievementsUnlocked"), 2);

  // Next run: 10 again pays nothing, the flag is set.
  ASSERT_TRUE(engine->LoadSceneNow("Run"));
  Frames(1);
  ScoreWithFrames(10);
  EXPECT_EQ(Stored("Coins"), 135);
  EXPECT_EQ(Plays("cheer").size(), 2u);
  EXPECT_FALSE(Active("Achievement Panel Holder"));
  EXPECT_TRUE(AchievementUnlocked::instance.Live()) << "a new scene load brings a fresh panel";
}

TEST_F(AchievementsTest, AGamesPlayedUnlockUsesUpThePanelForTheRun) {
  Store("TotalGamesPlayed", 99);
  StartRun(1);
  Frames(1);
  // The hundredth game has shown the panel in the first frame. Waiting until it is gone means an
  // active panel after the ten landings could only be a second showing.
  Seconds(5);
  ScoreWithFrames(10);
  EXPECT_EQ(Stored("Achievement05Unlocked"), 1);
  EXPECT_FALSE(Active("Achievement Panel Holder"));
}

TEST_F(AchievementsTest, TheFiveHundredthLandingEarnsAchievementSevenMidRun) {
  Store("TotalJumpsMade", 495);
  Store("Coins", 0);
  StartRun(3);
  Frames(1);
  // 495 plus 4 is 499, still one short; the next landing makes 500 although the run's own score is
  // only 5.
  ScoreWithFrames(4);
  EXPECT_EQ(Stored("Achievement07Unlocked"), -999);
  ScoreWithFrames(1);
  EXPECT_EQ(Stored("Achievement07Unlocked"), 1);
  EXPECT_EQ(Label("Coins Text"), "50");
  EXPECT_EQ(Label("Score Text"), "5");
  EXPECT_TRUE(Active("Achievement Panel Holder"));
}

// The ninth unlock sets achievement 10 silently at the next pass of the frame checks.
struct NinthCase {
  const char* what;
  const char* missingFlag;  // the one achievement of 1 … 9 still to earn
  const char* counter;      // counter stored one below its threshold, or null
  int32_t counterValue;
  int scoreTo;  // landings in the run
  int32_t reward;
};

class AchievementTen : public AchievementsTest, public ::testing::WithParamInterface<NinthCase> {};

TEST_P(AchievementTen, FollowsTheNinthUnlockSilently) {
  const NinthCase& c = GetParam();
  for (int n = 1; n <= 9; ++n)
    if (FlagKey(n) != c.missingFlag) Store(FlagKey(n), 1);
  Store("TotalAchievementsUnlocked", 8);
  Store("Coins", 0);
  if (c.counter) Store(c.counter, c.counterValue);
  StartRun(1);
  Frames(1);
  ScoreWithFrames(c.scoreTo);
  EXPECT_EQ(Stored(c.missingFlag), 1);
  EXPECT_EQ(Stored("Achievement10Unlocked"), 1);
  // 8 stored, one for the missing achievement and one for achievement 10, which counts itself in
  // the total.
  EXPECT_EQ(Stored("TotalAchievementsUnlocked"), 10);
  EXPECT_EQ(Stored("Coins"), c.reward) << "achievement 10 pays nothing";
  EXPECT_EQ(Plays("cheer").size(), 1u) << "and plays no sound";
}

// The three cases reach the ninth unlock by different routes: the first frame, a landing, and the
// score check of a frame. Tests are named by index because the descriptions contain spaces, which
// gtest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(
    NinthUnlocks, AchievementTen,
    ::testing::Values(NinthCase{"ninth as the run starts", "Achievement01Unlocked", "TotalGamesPlayed", 9, 0, 10},
                      NinthCase{"ninth at a landing", "Achievement07Unlocked", "TotalJumpsMade", 499, 1, 50},
                      NinthCase{"ninth in the same frame checks", "Achievement05Unlocked", nullptr, 0, 10, 10}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AchievementsTest, AchievementTenIsSetInTheSameFramePassAsAFifthOrSixth) {
  for (int n = 1; n <= 9; ++n)
    if (n != 6) Store(FlagKey(n), 1);
  Store("TotalAchievementsUnlocked", 8);
  StartRun(1);
  GameManager::isPaused = false;  // keep the best-score save out of the journal
  Frames(1);
  // Sets the score directly so that one landing gives 25, without passing through frames at lower
  // scores.
  scorer().score = 24;
  scorer().IncrementScore();
  // Switched on after the landing, which leaves its jump count out, so the journal shows one frame
  // doing both unlocks: total 8 to 9, then 9 to 10.
  prefs.SetJournal(true);
  Frames(1);
  EXPECT_EQ(prefs.journal(),
            (Journal{Write("Achievement06Unlocked", 1), Flushed(), Write("TotalAchievementsUnlocked", 9), Flushed(),
                     Write("Coins", 25), Flushed(), Write("Achievement10Unlocked", 1), Flushed(),
                     Write("TotalAchievementsUnlocked", 10), Flushed()}));
}

TEST_F(AchievementsTest, AfterAResetTenMoreRunsEarnAchievementOneAgain) {
  // What the achievements screen's reset leaves: counters and flags 0, the balance kept.
  Store("Achievement01Unlocked", 0);
  Store("TotalAchievementsUnlocked", 0);
  Store("TotalGamesPlayed", 0);
  Store("Coins", 500);
  // Each pass needs its frame, because StartRun alone does not count a game. The tenth pass brings
  // the counter from 9 to 10 and pays 10 coins onto the 500.
  for (int run = 1; run <= 10; ++run) {
    StartRun(1);
    Frames(1);
  }
  EXPECT_EQ(Stored("Achievement01Unlocked"), 1);
  EXPECT_EQ(Stored("Coins"), 510);
}

TEST_F(AchievementsTest, TheSingleValueResets) {
  Store("TotalAchievementsUnlocked", 6);
  Store("Achievement05Unlocked", 1);
  Store("Achievement10Unlocked", 1);
  StartRun(1);
  Frames(1);
  prefs.SetJournal(true);
  scorer().ResetUnlocks();
  scorer().ResetAchievement10();
  EXPECT_EQ(prefs.journal(),
            (Journal{Write("TotalAchievementsUnlocked", 0), Flushed(), Write("Achievement05Unlocked", 0), Flushed()}));
  EXPECT_TRUE(Logged("Total unlocks 0"));
  EXPECT_TRUE(Logged("Achievement 05 1")) << "the line names flag 10's value";
  EXPECT_EQ(Stored("Achievement10Unlocked"), 1);

  // Achievement 5 can be earned again and adds to the total once more.
  ScoreWithFrames(10);
  EXPECT_EQ(Stored("Achievement05Unlocked"), 1);
  EXPECT_EQ(Stored("TotalAchievementsUnlocked"), 1);
}

}  // namespace
}  // namespace sky::test
