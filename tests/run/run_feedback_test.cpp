// How a run answers the player on the shipped Level01: the charge crouches, hums and sinks the
// button; a landing puffs dust and pops the jumps number; a death thuds, freezes, shakes and
// tumbles, and the game over panel is drawn only after that while the best is saved at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/purchase_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/fx/particle_emitter.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/panel_group.h"
#include "progress/score_manager.h"
#include "run/run_feedback.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

class RunFeedbackTest : public RunFixture {
 protected:
  // Each test starts from a character at rest on the first platform. The level number is set
  // before the scene loads, and the height is measured last, since the crouch checks compare
  // against the resting sprite.
  void SetUp() override {
    Boot(RealContentDir());
    PurchaseManager::currentLevel = 1;
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Seconds(1.5);  // dropped onto the first platform and settled
    restHeight_ = Sprite().size.y;
  }
  SpriteRenderer& Sprite() { return *Character().GetComponent<SpriteRenderer>(); }
  float ButtonScale() { return Named("Jump Button Picture").transform().localScale().x; }
  float ScoreScale() { return Named("Score Text").transform().localScale().x; }
  bool ToneOn() { return Named("Charge Tone").GetComponent<AudioSource>()->isPlaying(); }
  size_t Dust() { return Named("Landing Dust").GetComponent<ParticleEmitter>()->particles().size(); }
  // Counts exact matches of the clip name among the recorded plays of all sources, so a sound
  // played twice by different objects gives 2.
  int Heard(const std::string& clip) {
    const auto all = Played();
    return static_cast<int>(std::count(all.begin(), all.end(), clip));
  }
  float restHeight_ = 0;
};

TEST_F(RunFeedbackTest, AChargeCrouchesDeeperAsItGrowsHumsAndSinksTheButton) {
  Press();
  // The first height is taken early in the charge and the second after 1.3 s in total, so a crouch
  // that jumped to its full depth at once would fail.
  Seconds(0.3);
  const float early = Sprite().size.y;
  EXPECT_LT(early, restHeight_);
  EXPECT_TRUE(ToneOn());
  EXPECT_LT(ButtonScale(), 1.0f) << "the button shows it is held";
  Seconds(1.0);  // past a full bar
  EXPECT_LT(Sprite().size.y, early) << "the crouch grows with the charge";
  // At full charge the sprite is 15 percent lower. For a resting height of 1.0 this accepts 0.84
  // to 0.86.
  EXPECT_NEAR(Sprite().size.y, 0.85f * restHeight_, 0.01f * restHeight_);

  Release();
  Frames(2);
  EXPECT_FLOAT_EQ(Sprite().size.y, restHeight_) << "up again for the jump";
  EXPECT_FALSE(ToneOn());
  EXPECT_FLOAT_EQ(ButtonScale(), 1.0f);
}

TEST_F(RunFeedbackTest, AScoringLandingSoundsPuffsDustAndPopsTheJumpsNumber) {
  const int before = ScoreManager::instance->score;
  // A charge that lands on the second platform of the shipped start.
  Press();
  Frames(16);
  Release();
  // Stops on the very frame that scores, at most four seconds later, so the dust and the start of
  // the pop are still there to be seen.
  int frames = 0;
  while (ScoreManager::instance->score == before && frames++ < 240) engine->Frame(1.0 / 60);
  ASSERT_GT(ScoreManager::instance->score, before) << "the hop landed";
  // The sum accepts either sound, as the hop may or may not take a coin, but both together would
  // give 2 and fail.
  EXPECT_EQ(Heard("land") + Heard("coin"), 1) << "one voice for the landing";
  EXPECT_GT(Dust(), 0u) << "dust at the feet";
  // The pop rises and falls again, so its highest value is tracked from the scoring frame through
  // nine more, which is 0.15 s.
  float peak = ScoreScale();
  for (int i = 0; i < 9; ++i) {
    engine->Frame(1.0 / 60);
    peak = std::max(peak, ScoreScale());
  }
  EXPECT_NEAR(peak, 1.3f, 0.05f) << "the jumps number pops";
  Seconds(0.1);
  EXPECT_FLOAT_EQ(ScoreScale(), 1.0f) << "and is back within 0.15 s";
}

TEST_F(RunFeedbackTest, ACoinLandingIsALandingTooAndItsCoinFliesToTheCounter) {
  Object& pad = *engine->InstantiateTemplate("Platform03", Character().transform().position() + Vec3{6, 0, 0});
  Object& theCoin = pad.transform().FindChild("Coin")->object();
  // Without a jump the character would still count as standing; this puts it "in the air" so that
  // the touch can be a landing.
  StandingJump();
  // Set slightly above the coin's middle, so the next frame's physics step finds the contact.
  Character().transform().SetPosition(theCoin.transform().position() + Vec3{0, 0.3f, 0});
  Frames(1);
  ASSERT_EQ(ScoreManager::instance->score, 1);
  EXPECT_EQ(Heard("coin"), 1) << "one coin voice";
  EXPECT_EQ(Heard("land"), 0) << "the coin speaks for the landing";
  EXPECT_GT(Dust(), 0u);
  EXPECT_GT(Named("Coin Sparkle").GetComponent<ParticleEmitter>()->particles().size(), 0u);
  ASSERT_NE(engine->Find("Coin Flight"), nullptr);
  float jumpsPeak = 0, coinsPeak = 0;
  // 45 frames are 0.75 s, enough for the coin to arrive. Both peaks are collected along the way
  // because the two numbers pop at different moments.
  for (int i = 0; i < 45; ++i) {
    engine->Frame(1.0 / 60);
    jumpsPeak = std::max(jumpsPeak, ScoreScale());
    coinsPeak = std::max(coinsPeak, Named("Coins Text").transform().localScale().x);
  }
  EXPECT_GT(jumpsPeak, 1.2f) << "the jumps number pops for a coin landing as well";
  EXPECT_GT(coinsPeak, 1.2f) << "the counter pops when the coin arrives";
  EXPECT_EQ(engine->Find("Coin Flight"), nullptr) << "the flight ends at the counter";
}

TEST_F(RunFeedbackTest, ADeathFreezesShakesAndTumblesBeforeThePanelIsDrawnButTheBestIsSavedAtOnce) {
  ScoreManager& scoring = *ScoreManager::instance.Get();
  for (int i = 0; i < 3; ++i) scoring.IncrementScore();
  Frames(1);
  // The camera's height before the death is the baseline for measuring the shake.
  const float cameraY = CameraTransform().position().y;
  Character().transform().SetPosition(Named("Dead Zone").transform().position());
  // Stops on the frame that ends the run, so the short freeze can be checked before it is over.
  int frames = 0;
  while (!GameManager::gameOver && frames++ < 60) engine->Frame(1.0 / 60);
  ASSERT_TRUE(GameManager::gameOver);
  EXPECT_EQ(Heard("impact"), 1);
  EXPECT_TRUE(engine->time().paused()) << "a short freeze";
  EXPECT_NE(engine->Find("Tumbling Character"), nullptr);
  Frames(2);
  EXPECT_EQ(prefs.ReadInt("BestScoreLvL01"), 3) << "saving does not wait for the picture";

  float shake = 0;
  // Six frames are 100 ms, and with the two before them about 133 ms have passed, so a freeze of
  // 80 ms must have ended.
  for (int i = 0; i < 6; ++i) {
    engine->Frame(1.0 / 60);
    shake = std::max(shake, std::abs(CameraTransform().position().y - cameraY));
  }
  EXPECT_FALSE(engine->time().paused()) << "the freeze is about 80 ms";
  EXPECT_GT(shake, 0.02f) << "the screen shakes";

  PanelGroup& panel = *Named("Game Over Panel Holder").GetComponent<PanelGroup>();
  // That makes about 0.53 s since the death, when the panel must still be fully transparent. The
  // next 0.6 s take it to about 1.13 s, when it must be nearly opaque.
  Seconds(0.4);  // about half a second after the death
  EXPECT_EQ(panel.alpha, 0) << "nothing of the panel yet";
  Seconds(0.6);
  EXPECT_GT(panel.alpha, 0.9f);
  EXPECT_EQ(Heard("impact"), 1) << "one thud";
}

}  // namespace
}  // namespace sky::test
