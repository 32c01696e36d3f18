// Pausing a run on the shipped Level01: game time stops as one switch, a charge is dropped
// without a jump, and the run comes back only after its countdown.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "run/death_controller.h"
#include "run/pause_manager.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

class PauseManagerTest : public RunFixture {
 protected:
  void SetUp() override {
    Boot(RealContentDir());
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Seconds(1.5);  // dropped onto the first platform and settled
  }
  PauseManager& Pauser() { return *engine->FindComponent<PauseManager>(); }
  PanelGroup& Panel() { return *Named("Pause Panel").GetComponent<PanelGroup>(); }
  void Key(sky::Key k) {
    engine->Use<UiInput>().KeyDown(k);
    engine->Frame(1.0 / 60);
    engine->Use<UiInput>().KeyUp(k);
    engine->Frame(1.0 / 60);
  }
  // Where every moving part of the run is, by object id.
  std::map<uint64_t, Vec3> Positions() {
    std::map<uint64_t, Vec3> out;
    for (auto& o : engine->objects()) out[o->id()] = o->transform().position();
    return out;
  }
};

TEST_F(PauseManagerTest, ATenSecondPauseMovesNothingAndFiresNoTimedStep) {
  DeathController& chaser = *engine->FindComponent<DeathController>();
  chaser.timer = 55;   // the chase is five seconds away
  chaser.timeToStress = 60;
  PlayerJumpScript::disableJumpButton = true;
  Player().StartSequence(Player().activateJumpButton(), "activateJumpButton");  // due in 2 s
  Key(sky::Key::kPause);  // the frame that pauses still ran; none after it does
  ASSERT_TRUE(Pauser().panelOpen());
  EXPECT_TRUE(Panel().shown());
  const double before = engine->time().time();
  const auto where = Positions();
  const float timer = chaser.timer;
  Seconds(10);

  EXPECT_DOUBLE_EQ(engine->time().time(), before);
  EXPECT_FLOAT_EQ(chaser.timer, timer) << "the chaser's clock stood still";
  EXPECT_FALSE(DeathController::stressOn);
  EXPECT_TRUE(PlayerJumpScript::disableJumpButton) << "the two-second re-enable did not fire";
  const auto after = Positions();
  for (const auto& [id, p] : where) {
    if (!after.count(id)) continue;
    SCOPED_TRACE(id);
    EXPECT_EQ(after.at(id).x, p.x);
    EXPECT_EQ(after.at(id).y, p.y);
  }
}

TEST_F(PauseManagerTest, EveryWayInOpensThePanelAndResumeCountsDownOnRealTime) {
  struct Case {
    const char* name;
    sky::Key key;
  };
  for (const Case& c : {Case{"escape", sky::Key::kEscape}, Case{"window hidden", sky::Key::kPause}}) {
    SCOPED_TRACE(c.name);
    Key(c.key);
    ASSERT_TRUE(engine->time().paused());
    EXPECT_TRUE(Panel().shown());
    // Escape on the open panel resumes; the game waits out the countdown, still paused.
    Key(sky::Key::kEscape);
    EXPECT_FALSE(Pauser().panelOpen());
    EXPECT_TRUE(Pauser().countingDown());
    Text& count = *Named("Resume Countdown").GetComponent<Text>();
    EXPECT_EQ(count.text, "3");
    Seconds(1.2);
    EXPECT_EQ(count.text, "2");
    EXPECT_TRUE(engine->time().paused());
    Seconds(1.9);
    EXPECT_FALSE(engine->time().paused());
    EXPECT_FALSE(Named("Pause Panel").GetComponent<PanelGroup>()->shown());
  }
  // The corner button opens it too.
  engine->Use<UiInput>().PressObject(Named("Pause Button"));
  engine->Use<UiInput>().ReleaseObject(Named("Pause Button"));
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(Pauser().panelOpen());
}

TEST_F(PauseManagerTest, AWindowThatFlickersWhileItIsMadeDoesNotPauseTheRun) {
  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  Key(sky::Key::kPause);  // delivered in the run's very first frame
  EXPECT_FALSE(engine->time().paused());
  Key(sky::Key::kPause);
  EXPECT_TRUE(engine->time().paused());
}

TEST_F(PauseManagerTest, AChargeInProgressIsDroppedWithoutAJump) {
  Press();
  Seconds(0.4);
  ASSERT_TRUE(Player().setPower);
  Key(sky::Key::kPause);
  EXPECT_FALSE(Player().setPower);
  EXPECT_EQ(Player().powerBarValue, 0);
  Release();  // the finger lifts while the panel is up
  Seconds(1);
  EXPECT_FALSE(Player().didJump);
  EXPECT_EQ(Body().velocity().x, 0);
}

TEST_F(PauseManagerTest, AnEndedRunCannotBePausedAndAMenuTripLeavesTimeRunning) {
  Key(sky::Key::kPause);
  Pauser().BackToMenu();
  engine->Frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
  EXPECT_FALSE(engine->time().paused());

  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  Seconds(1.5);
  GameManager::gameOver = true;
  Key(sky::Key::kEscape);
  EXPECT_FALSE(engine->time().paused());
}

TEST_F(PauseManagerTest, SpaceOrEnterPressesPlayAgainOnTheGameOverPanel) {
  for (sky::Key k : {sky::Key::kSpace, sky::Key::kEnter}) {
    SCOPED_TRACE(KeyName(k));
    Character().transform().SetPosition(Named("Dead Zone").transform().position());
    Seconds(1);
    ASSERT_TRUE(GameManager::gameOver);
    Key(k);
    Frames(1);
    EXPECT_FALSE(GameManager::gameOver) << "a new run began";
    Seconds(1.5);
  }
}

}  // namespace
}  // namespace sky::test
