/*
 * Drives the scorer by hand in a fixture HUD scene and checks what reaches the labels, the icons,
 * the next-level panel and the pref store. Saved values are seeded before StartRun, because the
 * run picks them up while it loads or in its first frame; after that a test calls the scorer and
 * steps frames. The goal is looked at once a frame, so it matters whether points come through
 * Score, with no frame between them, or ScoreWithFrames. Where writes are counted, the journal is
 * switched on after the first frame to keep the start-up writes out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "progress/next_level_manager.h"
#include "progress_fixture.h"
#include "run/game_manager.h"

namespace sky::test {
namespace {

class ScoreManagerTest : public ProgressTest {};

TEST_F(ScoreManagerTest, FreshInstallFirstRunShowsZeroesAndTheGoalAndCountsOneGame) {
  StartRun(1);
  Frames(2);
  EXPECT_EQ(Label("Best Score Text"), "0");
  EXPECT_EQ(Label("Coins Text"), "0");
  EXPECT_EQ(Label("Level Goal Text"), "20");
  EXPECT_EQ(Label("Score Text"), "0") << "the score label keeps the scene's text until the first landing";
  EXPECT_EQ(Stored("TotalGamesPlayed"), 1);
  EXPECT_EQ(Stored("CurrentTrials"), 1);
  // The two counters checked above are the whole store, so saving a default best score or coin
  // count would make this 3.
  EXPECT_EQ(prefs.size(), 2u) << "nothing else is written by a run that scores nothing";
  EXPECT_TRUE(Logged("1"));
  EXPECT_TRUE(Logged("current jumps 0"));
  EXPECT_TRUE(Logged("current games 1"));
}

TEST_F(ScoreManagerTest, EveryLandingCountsOnePointAndOneJumpAndACoinLandingOneCoin) {
  Store("Coins", 40);
  Store("TotalJumpsMade", 7);
  StartRun(2);
  Frames(1);
  // The first frame saves the run's own counters, so recording starts after it and holds only what
  // the landings write.
  prefs.SetJournal(true);

  scorer().IncrementScore();  // a platform
  scorer().IncrementScore();  // a coin: one point, not two
  // A coin landing is two calls: IncrementScore gives the point and the jump, this one the coin.
  // Together the score is 2, the jumps go 7 + 2 = 9 and the coins 40 + 1 = 41.
  scorer().IncrementCoins();

  EXPECT_EQ(scorer().score, 2);
  EXPECT_EQ(Label("Score Text"), "2");
  EXPECT_EQ(Label("Coins Text"), "41");
  EXPECT_EQ(Stored("TotalJumpsMade"), 9);
  EXPECT_EQ(Stored("Coins"), 41);
  // Comparing the whole journal also fixes the order: each write has its own flush, so one flush
  // for several writes would fail here.
  EXPECT_EQ(prefs.journal(), (Journal{Write("TotalJumpsMade", 8), Flushed(), Write("TotalJumpsMade", 9), Flushed(),
                                      Write("Coins", 41), Flushed()}));
}

// One row of the goal table. Level n unlocks level n + 1, so a row for level 3 names
// Level04Unlocked.
struct GoalCase {
  const char* what;
  int32_t level;
  const char* alreadyUnlocked;      // key stored as 1 before the run, or null
  const char* expectWrite;          // the flag the goal writes, or null
  std::optional<bool> iconAtStart;  // Done_Icon after the first frame; none: as the scene had it
};

class LevelGoal : public ScoreManagerTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(LevelGoal, ReachingTheGoalUnlocksTheNextLevelOnce) {
  const GoalCase& c = GetParam();
  if (c.alreadyUnlocked) Store(c.alreadyUnlocked, 1);
  StartRun(c.level);
  // A mark the scorer never writes, to see whether it touched the icon at all.
  AnyObject("Done_Icon")->GetComponent<Image>()->enabled = false;
  AnyObject("Done_Icon")->GetComponent<Image>()->color = Color{1, 0, 1, 1};
  Frames(1);
  if (c.iconAtStart)
    EXPECT_EQ(Drawn("Done_Icon"), *c.iconAtStart);
  else
    EXPECT_FALSE(Drawn("Done_Icon"));
  prefs.SetJournal(true);

  // rfind with position 0 matches only at the start of the key, so jump counts and BestScoreLvL
  // keys are left out.
  auto levelFlagWrites = [this] {
    Journal flags;
    for (auto& e : prefs.journal())
      if (e.op == "write" && e.key.rfind("Level", 0) == 0) flags.push_back(e);
    return flags;
  };

  // 19 is one short of the fixture's goal of 20, so neither the flag nor the panel may have
  // changed yet.
  ScoreWithFrames(19);
  EXPECT_TRUE(levelFlagWrites().empty());
  EXPECT_FALSE(Active("Next Level Panel Holder"));

  ScoreWithFrames(1);  // 20: the goal
  ScoreWithFrames(5);  // scoring on past it changes nothing more
  Journal flags = levelFlagWrites();
  if (c.expectWrite) {
    // The journal spans scores 1 to 25, so a second write after 20, or a flag for another level,
    // would break the equality.
    EXPECT_EQ(flags, (Journal{Write(c.expectWrite, 1)}));
    EXPECT_TRUE(Drawn("Done_Icon"));
    EXPECT_TRUE(Active("Next Level Panel Holder"));
    EXPECT_FALSE(NextLevelManager::instance.Live()) << "the panel is used up for this scene load";
  } else {
    EXPECT_TRUE(flags.empty());
    EXPECT_FALSE(Active("Next Level Panel Holder"));
    // With no iconAtStart the icon must keep the false set by hand above; in the already unlocked
    // row it was drawn from the first frame and stays so.
    EXPECT_EQ(Drawn("Done_Icon"), c.iconAtStart.value_or(false));
  }
}

// Level 9 also covers the step to a two-digit key. Levels 10, 11 and 0 have no next flag, so they
// expect no write and an untouched icon. Cases are named by index because the descriptions hold
// spaces, which googletest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Levels, LevelGoal,
                         ::testing::Values(GoalCase{"level 1 unlocks level 2", 1, nullptr, "Level02Unlocked", false},
                                           GoalCase{"level 3 unlocks level 4", 3, nullptr, "Level04Unlocked", false},
                                           GoalCase{"level 9 unlocks level 10", 9, nullptr, "Level10Unlocked", false},
                                           GoalCase{"next level already unlocked", 3, "Level04Unlocked", nullptr, true},
                                           GoalCase{"level 10 unlocks nothing and leaves the icon", 10, nullptr,
                                                    nullptr, std::nullopt},
                                           GoalCase{"a level outside 1 to 10", 11, nullptr, nullptr, std::nullopt},
                                           GoalCase{"no level chosen", 0, nullptr, nullptr, std::nullopt}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScoreManagerTest, AnOtherLevelsUnlockDoesNotCountForThisOne) {
  Store("Level03Unlocked", 1);
  StartRun(3);
  Frames(1);
  EXPECT_FALSE(Drawn("Done_Icon")) << "level 3 looks at level 4's flag";
}

TEST_F(ScoreManagerTest, AGoalOfZeroUnlocksOnTheFirstFrame) {
  StartRun(5);
  // Set between the load and the first frame, so that frame already finds score 0 equal to goal 0
  // and unlocks without a landing.
  scorer().goalToUnlock = 0;
  Frames(1);
  EXPECT_EQ(Label("Level Goal Text"), "0");
  EXPECT_EQ(Stored("Level06Unlocked"), 1);
  EXPECT_TRUE(Drawn("Done_Icon"));
  EXPECT_TRUE(Active("Next Level Panel Holder"));
}

TEST_F(ScoreManagerTest, TheGoalIsAnExactScoreNotAThreshold) {
  StartRun(4);
  Frames(1);
  // No frame ever sees the score at 20: it is 0 in one and 21 in the next, so the flag stays
  // absent and Stored gives its default of -999.
  Score(21);  // jumps past 20 between two frames
  Frames(3);
  EXPECT_EQ(Stored("Level05Unlocked"), -999);
}

TEST_F(ScoreManagerTest, WithoutANextLevelPanelTheUnlockIsStillSavedAndDrawn) {
  StartRun(2);
  Frames(1);
  // Clears only the shared reference. The panel object stays in the scene, which is why it can
  // still be checked as inactive at the end.
  NextLevelManager::instance.Reset();
  ScoreWithFrames(20);
  EXPECT_EQ(Stored("Level03Unlocked"), 1);
  EXPECT_TRUE(Drawn("Done_Icon"));
  EXPECT_FALSE(Active("Next Level Panel Holder"));
}

// One row of the best-score table. An empty `stored` means the key is absent before the run, an
// empty `expect` that it must still be absent after it, and `writes` counts saves of that key
// alone.
struct BestCase {
  const char* what;
  std::optional<int32_t> stored;
  int32_t run;
  bool switchOn;
  std::optional<int32_t> expect;
  int writes;
};

class BestScore : public ScoreManagerTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScore, IsRaisedOnlyByAStrictlyHigherScoreWhileTheSwitchIsSet) {
  const BestCase& c = GetParam();
  if (c.stored) Store("BestScoreLvL07", *c.stored);
  StartRun(7);
  // Has to come after StartRun, because loading the scene sets this switch to true.
  GameManager::isPaused = c.switchOn;
  Frames(1);
  std::string labelAtStart = Label("Best Score Text");
  prefs.SetJournal(true);
  ScoreWithFrames(c.run);
  int writes = 0;
  for (auto& e : prefs.journal()) writes += e.op == "write" && e.key == "BestScoreLvL07";
  EXPECT_EQ(writes, c.writes) << "the stored best follows the live score once it passes the old one";
  if (c.expect)
    EXPECT_EQ(Stored("BestScoreLvL07"), *c.expect);
  else
    EXPECT_FALSE(prefs.Has("BestScoreLvL07"));
  // Once beaten, the label follows the run's score live (what is stored still follows the switch).
  const int32_t before = c.stored.value_or(0);
  // With 5 stored, a run of 9 and the switch off, the label reads 9 while the store keeps 5.
  EXPECT_EQ(Label("Best Score Text"), c.run > before ? std::to_string(c.run) : labelAtStart);
  EXPECT_FALSE(prefs.HasUnflushedWrites());
}

// From a best of 5, a run to 9 saves at 6, 7, 8 and 9, hence four writes. An absent best counts as
// 0, so a first run to 3 saves three times.
INSTANTIATE_TEST_SUITE_P(Runs, BestScore,
                         ::testing::Values(BestCase{"equal to the best writes nothing", 5, 5, true, 5, 0},
                                           BestCase{"one above stores the new best", 5, 6, true, 6, 1},
                                           BestCase{"well above follows the score", 5, 9, true, 9, 4},
                                           BestCase{"below leaves it", 5, 2, true, 5, 0},
                                           BestCase{"first best of a level", std::nullopt, 3, true, 3, 3},
                                           BestCase{"no score, no key", std::nullopt, 0, true, std::nullopt, 0},
                                           BestCase{"switch off saves nothing", 5, 9, false, 5, 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScoreManagerTest, TheBestScoreRowFollowsTheCurrentLevelNotTheScene) {
  Store("BestScoreLvL04", 12);
  Store("BestScoreLvL08", 33);
  StartRun(8);
  Frames(1);
  EXPECT_EQ(Label("Best Score Text"), "33");
  // Changed in mid-run without a reload: the 13 points now beat level 4's 12, and the new best
  // must land in that row and not in level 8's.
  PurchaseManager::currentLevel = 4;  // read afresh at each use
  ScoreWithFrames(13);
  EXPECT_EQ(Stored("BestScoreLvL04"), 13);
  EXPECT_EQ(Stored("BestScoreLvL08"), 33);
}

TEST_F(ScoreManagerTest, GameOverManagerSetsTheSaveSwitchAsItIsCreated) {
  // Starts from false so that the true below can only come from loading the scene.
  GameManager::isPaused = false;
  StartRun(1);
  EXPECT_TRUE(GameManager::isPaused);
}

struct TrialsCase {
  std::optional<int32_t> stored;
  bool showAdsBefore;
  bool showAdsAfter;
  int32_t storedAfter;
};

class AdvertCounter : public ScoreManagerTest, public ::testing::WithParamInterface<TrialsCase> {};

TEST_P(AdvertCounter, SetsTheAdvertFlagOnTheTenthRunAndStartsOver) {
  const TrialsCase& c = GetParam();
  if (c.stored) Store("CurrentTrials", *c.stored);
  // Set before the load, so a row shows whether creating the run turns the flag on, turns it off
  // or leaves it alone.
  GameManager::showAds = c.showAdsBefore;
  StartRun(1);
  EXPECT_EQ(GameManager::showAds.get(), c.showAdsAfter) << "decided as the run is created";
  EXPECT_EQ(prefs.ReadInt("CurrentTrials", -999), c.stored.value_or(-999)) << "nothing is written at creation";
  Frames(1);
  EXPECT_EQ(Stored("CurrentTrials"), c.storedAfter);
  EXPECT_TRUE(Logged(std::to_string(c.storedAfter)));
}

// A stored 9 becomes 10 and raises the flag; 10 or more clears it and starts again at 1. A stored
// 3 only counts on to 4, and a flag that was already raised stays raised.
INSTANTIATE_TEST_SUITE_P(Stored, AdvertCounter,
                         ::testing::Values(TrialsCase{std::nullopt, false, false, 1}, TrialsCase{8, false, false, 9},
                                           TrialsCase{9, false, true, 10}, TrialsCase{10, true, false, 1},
                                           TrialsCase{50, true, false, 1}, TrialsCase{3, true, true, 4}));

TEST_F(ScoreManagerTest, TheAdvertCounterRunsAcrossRestartsEveryTenthRun) {
  std::vector<int> advertRuns;
  for (int run = 1; run <= 21; ++run) {
    // Restarting before each run means the count can only carry over through the store. Run 10
    // reads 9 and raises the flag, run 11 reads 10 and starts again at 1, and run 20 reads 9 once
    // more.
    Restart();
    StartRun(1);
    if (GameManager::showAds) advertRuns.push_back(run);
    Frames(1);
  }
  EXPECT_EQ(advertRuns, (std::vector<int>{10, 20}));
}

TEST_F(ScoreManagerTest, DamagedCountersAtTheTopOfTheRangeStayThere) {
  // One more than INT32_MAX would overflow a signed integer, so the saved counters must stay at
  // the top. The run's score is separate and still goes from 0 to 1.
  Store("TotalJumpsMade", INT32_MAX);
  Store("TotalGamesPlayed", INT32_MAX);
  Store("Coins", INT32_MAX);
  StartRun(1);
  Frames(1);
  scorer().IncrementScore();
  scorer().IncrementCoins();
  EXPECT_EQ(Stored("TotalJumpsMade"), INT32_MAX);
  EXPECT_EQ(Stored("TotalGamesPlayed"), INT32_MAX);
  EXPECT_EQ(Stored("Coins"), INT32_MAX);
  EXPECT_EQ(scorer().score, 1);
}

TEST_F(ScoreManagerTest, AnEarlierScenesScorerGivesWayToTheNewOne) {
  StartRun(1);
  // Holds on to the first scorer through a Ref, which can be asked whether its object is still
  // live after the second load.
  Ref<ScoreManager> first = ScoreManager::instance.get();
  ASSERT_TRUE(engine->LoadSceneNow("Run"));
  EXPECT_FALSE(first.Live());
  EXPECT_TRUE(ScoreManager::instance.Live());
  EXPECT_EQ(scorer().score, 0);
}

}  // namespace
}  // namespace sky::test
