/*
 * Checks the game over panel from its creation, through showing it over a hidden HUD, to the
 * buttons that leave it. Tests start a run, step a frame so the scene is going, and call
 * GameOverShowPanel directly instead of playing to a loss. Button clicks only request a scene
 * load, so a frame must pass before the new scene can be inspected.
 */
#include "progress/game_over_manager.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "progress_fixture.h"
#include "run/game_manager.h"

namespace sky::test {
namespace {

class GameOverManagerTest : public ProgressTest {
 protected:
  // Looks the instance up on each call, because a reload replaces the panel and a kept reference
  // would point at the old one. Needs a scene with a live panel.
  GameOverManager& panel() { return *GameOverManager::instance.Get(); }
  Button& ButtonOf(const std::string& name) { return *AnyObject(name)->GetComponent<Button>(); }

  // Labels and icons are listed apart because they are hidden differently: a label's object goes
  // inactive, while an icon is checked for no longer being drawn.
  static constexpr const char* kHudLabels[] = {"Score Text",   "Best Score Text", "Coins Text",   "Level Goal Text",
                                               "Goal Explain", "Jumps Explain",   "Coins Explain"};
  static constexpr const char* kHudIcons[] = {"Goal_Icon", "Jump_Icon", "Coins_Icon", "Done_Icon"};
};

TEST_F(GameOverManagerTest, IsHiddenFromCreationAfterFindingItsParts) {
  StartRun(1);
  EXPECT_FALSE(Active("Game Over Panel Holder"));
  ASSERT_TRUE(GameOverManager::instance.Live());
  EXPECT_TRUE(panel().playAgainBtn.Live());
  EXPECT_TRUE(panel().backBtn.Live());
  EXPECT_TRUE(panel().finalScore.Live()) << "found while the panel was still active";
  for (const char* label : kHudLabels) EXPECT_TRUE(Active(label)) << label;
}

TEST_F(GameOverManagerTest, ShowingThePanelHidesTheHudAndShowsTheFinalScore) {
  StartRun(1);
  Frames(1);
  ScoreWithFrames(12);
  GameManager::gameOver = true;
  panel().GameOverShowPanel();

  EXPECT_EQ(Label("Final Score"), "Total jumps made\n12");
  EXPECT_TRUE(Active("Game Over Panel Holder"));
  EXPECT_EQ(PanelState("Game Over Panel Holder"), "FadeIn");
  EXPECT_TRUE(Active("Reward Button"));
  EXPECT_TRUE(Drawn("RewardVideoInfo"));
  for (const char* label : kHudLabels) EXPECT_FALSE(Active(label)) << label;
  for (const char* icon : kHudIcons) EXPECT_FALSE(Drawn(icon)) << icon;

  Seconds(2);
  for (const char* label : kHudLabels) EXPECT_FALSE(Active(label)) << label << " comes back only with the next load";
}

TEST_F(GameOverManagerTest, WithoutAScorerTheFinalScoreIsZero) {
  StartRun(1, "RunWithoutScore");
  Frames(1);
  // Guards the premise: with a live scorer, a final score of 0 would prove nothing about the
  // missing one.
  ASSERT_FALSE(ScoreManager::instance.Live());
  panel().GameOverShowPanel();
  EXPECT_EQ(Label("Final Score"), "Total jumps made\n0");
  EXPECT_TRUE(Active("Game Over Panel Holder"));
}

TEST_F(GameOverManagerTest, TheRewardButtonOffersOneVideoPerRun) {
  StartRun(6);
  Frames(1);
  panel().GameOverShowPanel();
  panel().DisableRewardBtn();
  EXPECT_FALSE(Active("Reward Button"));
  EXPECT_FALSE(Drawn("RewardVideoInfo"));

  EXPECT_TRUE(ButtonOf("Play Again Button").Click());
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Run");
  // The replay must stay on the level being played, not fall back to the first.
  EXPECT_EQ(PurchaseManager::currentLevel.get(), 6);
  EXPECT_FALSE(Active("Game Over Panel Holder"));
  panel().GameOverShowPanel();
  EXPECT_TRUE(Active("Reward Button"));
  EXPECT_TRUE(Drawn("RewardVideoInfo"));
  EXPECT_EQ(Label("Final Score"), "Total jumps made\n0") << "a new run, a new score";
}

TEST_F(GameOverManagerTest, PlayAgainReloadsTheActiveSceneAndBackGoesToTheMainMenu) {
  StartRun(1);
  Frames(1);
  ScoreWithFrames(3);
  panel().GameOverShowPanel();
  ButtonOf("Play Again Button").Click();
  EXPECT_EQ(engine->activeSceneName(), "Run") << "the load waits for the end of the frame";
  // The first frame ends with the load, and the second lets the new run count itself, which gives
  // 2 games played.
  Frames(2);
  EXPECT_EQ(scorer().score, 0);
  EXPECT_EQ(Stored("TotalGamesPlayed"), 2);

  panel().GameOverShowPanel();
  ButtonOf("Back Button").Click();
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
  EXPECT_FALSE(GameOverManager::instance.Live());
}

}  // namespace
}  // namespace sky::test
