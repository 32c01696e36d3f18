/*
 * Steps a chaser through its cycle on a small stage: it waits at x -25 until its timer reaches
 * timeToStress, then moves right at its speed, level with the character, and returns to wait when
 * it touches the character. SetUp supplies the hero, each test adds the chaser, and stepping the
 * engine does the rest. The chase flag stressOn is static, so it is read from the class. Order
 * within a frame matters: contacts are handled in the physics step, before the chaser's own frame
 * update.
 */
#include <gtest/gtest.h>

#include "run/death_controller.h"
#include "stage_fixture.h"

namespace sky::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class DeathControllerTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // The hero stands 55 units from the waiting point, 27.5 seconds away at 2 units a second, so
    // the short chases below do not end in a touch by themselves.
    hero_ = &Mover("Hero", "Player", {30, 3, 0});
  }
  // The chaser, placed somewhere else at first: its start moves it to its waiting point.
  DeathController& Chaser(int timeToStress = 60) {
    Object& o = Mover("Chaser", "Dead", {7, 7, 0}, 0, true);
    auto& c = engine->AddComponent<DeathController>(o);
    c.timeToStress = timeToStress;
    c.impactSound = {"impact"};
    return c;
  }
  Vec3 At(DeathController& c) const { return c.transform().position(); }
  Object* hero_ = nullptr;
};

TEST_F(DeathControllerTest, ItWaitsAtItsStartForTheWholeWaitThenChasesAtTheCharactersHeight) {
  DeathController& c = Chaser();
  Frames(1);
  EXPECT_EQ(c.player.Get(), hero_);
  // One frame and 59.5 seconds come to about 59.52, just short of the wait. The next 0.6 seconds
  // pass 60 and leave about 0.12 seconds of chase.
  Seconds(59.5);
  EXPECT_EQ(At(c), (Vec3{-25, 0, 0}));
  EXPECT_FALSE(DeathController::stressOn);
  Seconds(0.6);
  EXPECT_TRUE(DeathController::stressOn);
  const float x = At(c).x;
  EXPECT_GT(x, -25.0f);
  EXPECT_LT(x, -25.0f + 0.6f * 2);
  EXPECT_EQ(At(c).y, 3) << "level with the character";
  Seconds(1);
  EXPECT_NEAR(At(c).x - x, 2.0f, 1e-3) << "2 units a second";
  EXPECT_GT(c.timer, 60) << "the clock goes on during the chase";
}

TEST_F(DeathControllerTest, AZeroWaitStartsTheChaseOnTheSecondFrame) {
  DeathController& c = Chaser(0);
  engine->Frame(kFrame);
  EXPECT_TRUE(DeathController::stressOn);
  EXPECT_EQ(At(c), (Vec3{-25, 0, 0}));
  // The frame that switches the chase on does not move the chaser; the first step comes a frame
  // later and is 2/60 of a unit.
  engine->Frame(kFrame);
  EXPECT_NEAR(At(c).x, -25 + 2 * kFrame, 1e-5);
}

TEST_F(DeathControllerTest, EachChaseStepIsTheSpeedTimesTheFrameTime) {
  struct Case {
    double dt;
    float speed;
    float step;
  };
  for (const Case& k : {Case{0.5, 2, 1}, Case{kFrame, 2, 2 * kFrame}, Case{0.25, 6, 1.5f}}) {
    SCOPED_TRACE(k.dt);
    // Builds a new stage for each case, so neither the chaser nor its timer carries over.
    SetUp();
    DeathController& c = Chaser(0);
    c.speed = k.speed;
    engine->Frame(kFrame);
    const float x = At(c).x;
    engine->Frame(k.dt);
    EXPECT_NEAR(At(c).x - x, k.step, 1e-5);
  }
}

TEST_F(DeathControllerTest, ReachingTheCharacterSendsItBackWithABangAndTheWaitStartsAgain) {
  DeathController& c = Chaser(0);
  Frames(2);
  ASSERT_TRUE(DeathController::stressOn);
  // Must be set before the touch: with a wait of 0 the chase would start again in the very frame
  // that ended it.
  c.timeToStress = 60;  // from now on a full wait
  engine->Use<AudioSystem>().recorder().TakePlays();
  c.transform().SetPosition(hero_->transform().position());
  Frames(1);
  EXPECT_FALSE(DeathController::stressOn);
  EXPECT_FLOAT_EQ(c.timer, static_cast<float>(kFrame)) << "reset in the physics step, counted again in the frame";
  EXPECT_EQ(At(c), (Vec3{-25, 0, 0}));
  auto plays = engine->Use<AudioSystem>().recorder().TakePlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "impact");
  ASSERT_TRUE(plays[0].position.has_value());
  // The bang is heard from the waiting point, not from the touch at the hero, so the chaser is
  // moved before the sound is played.
  EXPECT_EQ(*plays[0].position, (Vec3{-25, 0, 0}));

  Seconds(59.5);
  EXPECT_EQ(At(c), (Vec3{-25, 0, 0}));
  Seconds(1);
  EXPECT_GT(At(c).x, -25.0f);
}

TEST_F(DeathControllerTest, OtherTouchesDoNotSendItBack) {
  DeathController& c = Chaser(0);
  Object& coin = Mover("Coin", "Coin", {50, 0, 0});
  Frames(2);
  coin.transform().SetPosition(At(c));
  Frames(1);
  EXPECT_TRUE(DeathController::stressOn);
  EXPECT_GT(At(c).x, -25.0f);
}

TEST_F(DeathControllerTest, WithTheCharacterGoneTheChaserStaysPut) {
  DeathController& c = Chaser(0);
  Frames(30);
  engine->Destroy(*hero_);
  Frames(1);
  const Vec3 where = At(c);
  // A chase still running would have covered 4 units in this time.
  Seconds(2);
  EXPECT_EQ(At(c), where);
}

}  // namespace
}  // namespace sky::test
