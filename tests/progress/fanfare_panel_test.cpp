/*
 * Follows the next level and achievement panels through their timed show, fade and hide, and
 * checks when the fanfare sounds. The fixture starts a run and steps one frame; a test then notes
 * the engine's time, triggers a panel and advances in fixed steps to the marks it wants to
 * inspect. Time only moves forward, so checks on two panels have to be interleaved in time order.
 */
#include <gtest/gtest.h>

#include "progress/achievement_unlocked.h"
#include "progress/game_over_manager.h"
#include "progress/next_level_manager.h"
#include "progress_fixture.h"

namespace sky::test {
namespace {

// Frame times that land exactly on the timeline's marks.
constexpr double kDt = 0.1;

class FanfarePanelTest : public ProgressTest {
 protected:
  void SetUp() override {
    ProgressTest::SetUp();
    StartRun(1);
    Frames(1, kDt);
  }
  // The state of a panel at each mark of its timeline, counted from its show.
  struct Mark {
    // Seconds since the panel was shown, not engine time.
    double at;
    bool active;
    const char* state;
  };
  // Steps frames until the engine reaches each mark, then checks the panel there. Marks must be in
  // ascending order: one already passed is checked against the present state, and a mark of 0
  // steps no frame at once after the show. The small tolerance absorbs rounding in the repeated
  // sum of 0.1, which could otherwise fall a hair short of a mark and cost an extra frame.
  void ExpectTimeline(const std::string& panel, double shownAt, std::initializer_list<Mark> marks) {
    for (const Mark& m : marks) {
      while (engine->time().time() + 1e-9 < shownAt + m.at) Frames(1, kDt);
      SCOPED_TRACE(panel + " at " + std::to_string(m.at) + " s");
      EXPECT_EQ(Active(panel), m.active);
      EXPECT_EQ(PanelState(panel), m.state);
    }
  }
};

TEST_F(FanfarePanelTest, PanelsAreHiddenAtCreation) {
  EXPECT_FALSE(Active("Next Level Panel Holder"));
  EXPECT_FALSE(Active("Achievement Panel Holder"));
  EXPECT_TRUE(NextLevelManager::instance.Live());
  EXPECT_TRUE(AchievementUnlocked::instance.Live());
}

TEST_F(FanfarePanelTest, NextLevelPanelFollowsItsTimelineWithTheFanfareHalfASecondIn) {
  double shown = engine->time().time();
  NextLevelManager::instance->NextLevelShowPanel();
  EXPECT_TRUE(Active("Next Level Panel Holder"));
  EXPECT_EQ(PanelState("Next Level Panel Holder"), "FadeIn");
  EXPECT_TRUE(Plays("fanfare").empty());

  // Four steps reach 0.4 s and the fifth reaches 0.5 s, which pins the sound to one frame.
  Frames(4, kDt);
  EXPECT_TRUE(Plays("fanfare").empty()) << "not before 0.5 s";
  Frames(1, kDt);
  ASSERT_EQ(Plays("fanfare").size(), 1u);
  EXPECT_NEAR(Plays("fanfare")[0].time - shown, 0.5, 1e-6);
  EXPECT_EQ(Plays("fanfare")[0].source, "Next Level Manager");

  // At 3.9 s the fade has finished but the object is still active; it is switched off a step
  // later, at 4.0 s.
  ExpectTimeline("Next Level Panel Holder", shown,
                 {{2.9, true, "Shown"}, {3.0, true, "FadeOut"}, {3.9, true, "Hidden"}, {4.0, false, "Hidden"}});
  Seconds(3, kDt);
  EXPECT_EQ(Plays("fanfare").size(), 1u);
}

TEST_F(FanfarePanelTest, AchievementPanelHasTheSameTimelineAndNoSound) {
  double shown = engine->time().time();
  AchievementUnlocked::instance->AchievementShowPanel();
  ExpectTimeline("Achievement Panel Holder", shown,
                 {{0, true, "FadeIn"}, {2.9, true, "Shown"}, {3.0, true, "FadeOut"}, {4.0, false, "Hidden"}});
  EXPECT_TRUE(engine->Use<AudioSystem>().recorder().plays().empty());
}

TEST_F(FanfarePanelTest, AGoalAndAnAchievementInOneFrameShowBothPanelsAtOnce) {
  scorer().goalToUnlock = 10;
  // No frame runs between the landings, so the level goal and the score of 10 are both waiting for
  // the same frame.
  for (int i = 0; i < 10; ++i) scorer().IncrementScore();
  Frames(1, kDt);
  double shown = engine->time().time();
  EXPECT_EQ(Stored("Level02Unlocked"), 1);
  EXPECT_EQ(Stored("Achievement05Unlocked"), 1);
  ExpectTimeline("Next Level Panel Holder", shown, {{0, true, "FadeIn"}, {3.0, true, "FadeOut"}});
  // The timeline check above has stopped the clock at 3.0 s, so this reads the second panel at the
  // same instant.
  EXPECT_EQ(PanelState("Achievement Panel Holder"), "FadeOut");
  ExpectTimeline("Next Level Panel Holder", shown, {{4.0, false, "Hidden"}});
  EXPECT_FALSE(Active("Achievement Panel Holder"));
}

TEST_F(FanfarePanelTest, ARunThatEndsDuringTheFanfareStillHidesThePanelOnTime) {
  double shown = engine->time().time();
  NextLevelManager::instance->NextLevelShowPanel();
  // 3.5 s in, between the start of the fade at 3.0 s and the hiding at 4.0 s.
  Frames(35, kDt);
  GameOverManager::instance->GameOverShowPanel();
  EXPECT_TRUE(Active("Game Over Panel Holder"));
  ExpectTimeline("Next Level Panel Holder", shown, {{3.9, true, "Hidden"}, {4.0, false, "Hidden"}});
  EXPECT_TRUE(Active("Game Over Panel Holder"));
}

TEST_F(FanfarePanelTest, LeavingTheSceneEndsTheTimeline) {
  NextLevelManager::instance->NextLevelShowPanel();
  ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
  EXPECT_EQ(engine->sequences().running(), 0u);
  // Runs past the whole four seconds, so a timeline that had outlived its scene would have played
  // the fanfare by now.
  Seconds(5, kDt);
  EXPECT_TRUE(Plays("fanfare").empty());
}

}  // namespace
}  // namespace sky::test
