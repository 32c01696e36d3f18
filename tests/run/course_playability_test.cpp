// The bot that plays through the jump button reaches every level's goal at its best: the
// course each level generates is playable.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "autoplay/autoplay.h"
#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "progress/score_manager.h"
#include "sim/sim_autoplay_host.h"
#include "sim/sim_process.h"

namespace sky::test {
namespace {

// The process, the host and the aim generator carry over from level to level, so the order of the
// levels is part of what the seeds repeat. Running one level alone need not give the same run.
TEST(CoursePlayabilityTest, TheBestBotReachesEveryLevelsGoal) {
  SimOptions options;
  options.startScene = "Level01";
  options.seed = 3;
  SimProcess process(options);
  SimAutoplayHost host(process);
  std::mt19937_64 aim(1);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const std::string scene = (level < 10 ? "Level0" : "Level") + std::to_string(level);
    ASSERT_TRUE(process.engine().LoadSceneNow(scene));
    ASSERT_TRUE(ScoreManager::instance.Live());
    AutoplaySettings settings;
    settings.level = level;
    // Read after the scene is loaded, because the goal comes from the score manager that is live
    // in that scene.
    settings.stopAtScore = ScoreManager::instance->goalToUnlock;
    AutoplayRun run = PlayAutoplayRun(host, settings, aim, level);
    EXPECT_EQ(run.end, "goal") << "score " << run.score << " of " << run.goal << " after " << run.frames << " frames";
    EXPECT_EQ(PurchaseManager::currentLevel, level) << "scoring used the level's own row";
  }
}

// With skill at 0, at least three of five runs must end as "dead". The other two may end
// differently, so the test doesn't depend on every single run falling.
TEST(CoursePlayabilityTest, AnAimlessBotFallsAndTheRunSaysSo) {
  SimOptions options;
  options.startScene = "Level01";
  SimProcess process(options);
  SimAutoplayHost host(process);
  std::mt19937_64 aim(5);
  AutoplaySettings settings;
  settings.level = 4;
  settings.skill = 0;
  int falls = 0;
  for (int i = 1; i <= 5; ++i) {
    AutoplayRun run = PlayAutoplayRun(host, settings, aim, i);
    EXPECT_EQ(run.run, i);
    EXPECT_EQ(run.level, 4);
    EXPECT_GT(run.frames, 0u);
    falls += run.end == "dead";
  }
  EXPECT_GE(falls, 3);
}

}  // namespace
}  // namespace sky::test
