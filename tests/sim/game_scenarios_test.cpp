// Whole-game scenarios through the simulator, on the shipped content.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/scenario_runner.h"
#include "sim/sim_process.h"

namespace sky {
namespace {

// Plays a script from the test data folder in a new process and returns one parsed object for each
// line the runner emits. The fixed tick count starts every run at the same moment. A file that
// cannot be opened is recorded with EXPECT, which does not stop the function, so callers assert
// the number of dumps before indexing them.
std::vector<nlohmann::json> RunScenario(const std::string& file) {
  SimOptions options;
  options.clockTicks = 638'000'000'000'000'000ull;
  SimProcess process(options);
  std::vector<nlohmann::json> dumps;
  ScenarioRunner runner(process, [&](const std::string& line) { dumps.push_back(nlohmann::json::parse(line)); });
  std::ifstream in(std::string(SKYHOP_TEST_DATA) + "/" + file);
  EXPECT_TRUE(in.good()) << file;
  runner.Run(in);
  return dumps;
}

// The first object with the name decides. A name that is not in the dump also gives false, so a
// false result means inactive or absent.
bool Active(const nlohmann::json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name) return o["active"].get<bool>();
  return false;
}

// Each comparison adds 0 or 1, and only an entry equal to the whole string counts: "show
// rewardedVideo" adds nothing to a count of "show video".
int Count(const nlohmann::json& list, const std::string& item) {
  int n = 0;
  for (auto& i : list) n += i == item;
  return n;
}

TEST(GameScenarios, TheTenthRunOfAFreshInstallEndsWithOneInterstitial) {
  auto dumps = RunScenario("sim/tenth_run_advert.sim");
  ASSERT_EQ(dumps.size(), 10u);
  // The index starts at 0, so run 9 is the tenth game: TotalGamesPlayed climbs from 1 to 10, and
  // "show video" is absent from the first nine dumps and present once in the last.
  for (size_t run = 0; run < dumps.size(); ++run) {
    const auto& d = dumps[run];
    EXPECT_TRUE(Active(d, "Game Over Panel Holder")) << "run " << run + 1 << " ended";
    EXPECT_EQ(d["prefs"]["TotalGamesPlayed"], static_cast<int>(run) + 1);
    EXPECT_EQ(Count(d["ads"], "show video"), run == 9 ? 1 : 0) << "run " << run + 1;
  }
}

TEST(GameScenarios, ARewardedVideoWatchedThenAKillKeepsItsCoins) {
  auto dumps = RunScenario("sim/rewarded_then_kill.sim");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(Count(dumps[0]["ads"], "close rewardedVideo finished"), 1);
  EXPECT_EQ(dumps[0]["prefs"]["Coins"], 5);
  EXPECT_EQ(dumps[0]["prefs"]["RewardVideosWatched"], 1);
  EXPECT_FALSE(Active(dumps[0], "Reward Button"));
  EXPECT_EQ(dumps[1]["scene"], "MainMenu") << "a killed process starts over";
  // This dump comes from the process started after the kill, so the 5 coins must have reached the
  // store before it, not just memory.
  EXPECT_EQ(dumps[1]["prefs"]["Coins"], 5);
}

TEST(GameScenarios, ARunToTheGoalOnLevelOneThenDeath) {
  auto dumps = RunScenario("progress/goal_run.sim");
  ASSERT_EQ(dumps.size(), 2u);
  const auto& atGoal = dumps[0];
  // Checked in the dump taken at the goal, before the death: the unlock must not wait for the run
  // to end.
  EXPECT_EQ(atGoal["prefs"]["Level02Unlocked"], 1);
  EXPECT_EQ(atGoal["labels"]["Score Text"], "3");
  EXPECT_TRUE(Active(atGoal, "Next Level Panel Holder"));
  const auto& end = dumps[1];
  EXPECT_EQ(end["prefs"]["BestScoreLvL01"], 3);
  EXPECT_TRUE(Active(end, "Game Over Panel Holder"));
  EXPECT_FALSE(Active(end, "Next Level Panel Holder")) << "the panel turned itself off after four seconds";
  EXPECT_EQ(end["labels"]["Final Score"], "Total jumps made\n3");
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Like Count, but the entries of "sounds" are objects, so the match is on their "clip" field.
int Played(const nlohmann::json& dump, const std::string& clip) {
  int n = 0;
  for (auto& s : dump["sounds"]) n += s["clip"] == clip;
  return n;
}

TEST(GameScenarios, EveryMomentOfARunIsHeardAndTheHintGoesForGood) {
  auto dumps = RunScenario("run/feel_run.sim");
  ASSERT_EQ(dumps.size(), 4u);
  const auto& fresh = dumps[0];
  EXPECT_TRUE(Active(fresh, "Jump Hint")) << "a fresh install shows the hint";
  EXPECT_FALSE(fresh["prefs"].contains("JumpHintDone"));

  const auto& hops = dumps[1];
  const int score = std::stoi(hops["labels"]["Score Text"].get<std::string>());
  // The key may be missing when no coin has been collected; value() then gives 0.
  const int coins = hops["prefs"].value("Coins", 0);
  ASSERT_EQ(score, 3);
  EXPECT_EQ(Played(hops, "jump"), 3);
  // A landing is heard as either "land" or "coin", not both. With 3 landings and 1 coin that makes
  // 2 + 1 = 3, and the next check ties the coin share to the saved coins.
  EXPECT_EQ(Played(hops, "land") + Played(hops, "coin"), 3) << "one sound per scoring landing";
  EXPECT_EQ(Played(hops, "coin"), coins) << "one coin voice per coin";
  EXPECT_FALSE(Active(hops, "Jump Hint")) << "gone after the first landing";
  EXPECT_EQ(hops["prefs"]["JumpHintDone"], 1);

  const auto& death = dumps[2];
  EXPECT_EQ(Played(death, "impact"), 1);
  EXPECT_TRUE(Active(death, "Game Over Panel Holder"));

  EXPECT_FALSE(Active(dumps[3], "Jump Hint")) << "and after a restart";
}

}  // namespace
}  // namespace sky
