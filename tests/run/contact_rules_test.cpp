/*
 * Puts the character in touch with pads, coins and deadly areas on a small course and checks what
 * each contact does to the score, the coins, the platforms, the camera and the run. A test usually
 * starts a flight with StandingJump, delivers contacts through TouchDown or Enter, and reads the
 * outcome from the managers' singletons, the platform list and the log. Much of that state is
 * static, so tests that loop over cases boot the course again for each one. A booted course holds
 * two platforms, and the expected platform counts build on that.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "progress/game_over_manager.h"
#include "progress/score_manager.h"
#include "run/coin.h"
#include "run/game_manager.h"
#include "run/player_jump_script.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

class ContactRulesTest : public RunFixture {
 protected:
  void SetUp() override {
    BootCourse();
    Player().audioClip = {{"jump"}, {"coin"}};
    Frames(1);
  }
  // Looked up afresh on each call, so it still names the right pad after a test boots the course
  // again. The course must hold at least two platforms.
  Object& Second() { return *Platforms()[1]; }
  // Minus one stands for no live manager, so a missing one can't pass for a score of zero.
  int Score() { return ScoreManager::instance.Live() ? ScoreManager::instance->score : -1; }
  int Coins() { return ScoreManager::instance.Live() ? ScoreManager::instance->coins : -1; }
};

TEST_F(ContactRulesTest, OnlyTheFirstTouchOfAJumpCountsAndOnlyWhenItIsALanding) {
  struct Case {
    bool landsFirst;  // otherwise it brushes an untagged sound area first
    int score;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.landsFirst ? "landing first" : "sound area first");
    BootCourse();
    Frames(1);
    Object& sound = Area("Sound Area", "", {20, 0, 0});
    StandingJump();
    if (c.landsFirst)
      TouchDown(Second());
    else
      Enter(sound);
    EXPECT_FALSE(Player().didJump);
    // Both cases expect the flight to be over after one contact, whether or not that contact was a
    // landing. This is why the pads touched below can't score, even in the case that began with
    // the sound area.
    EXPECT_FALSE(Player().anim->GetBool("Jump"));
    // Whatever comes after in the same flight counts nothing more.
    TouchDown(*Platforms()[0]);
    TouchDown(Second());
    // Landing first gives one point and one new platform, 2 + 1 = 3. Brushing the sound area first
    // gives no point, so the count stays at 2.
    EXPECT_EQ(Platforms().size(), 2u + static_cast<size_t>(c.score));
    EXPECT_EQ(Score(), c.score);
  }
}

TEST_F(ContactRulesTest, ALandingAsksForOnePlatformAheadAndMovesTheCameraTowardsIt) {
  StandingJump();
  TouchDown(Second());
  EXPECT_EQ(Platforms().size(), 3u);
  EXPECT_EQ(Score(), 1);
  EXPECT_TRUE(Manager().lerpCamera);
  EXPECT_FLOAT_EQ(Manager().lerpX, Second().transform().position().x + 2.5f);
  EXPECT_EQ(ScoreManager::instance->totalJumpsMade, 1);
}

TEST_F(ContactRulesTest, TouchingAnythingReenablesTheButtonEvenWithoutAJump) {
  // Set by hand with no jump under way, so the touch has a disabled button to undo while there is
  // no flight to score.
  PlayerJumpScript::disableJumpButton = true;
  TouchDown(*Platforms()[0]);
  EXPECT_FALSE(PlayerJumpScript::disableJumpButton);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Platforms().size(), 2u);
}

TEST_F(ContactRulesTest, ACoinLandingCountsOnePointOneCoinAndOnePlatform) {
  Object& pad = *engine->InstantiateTemplate("CoinPad", {8, -4, 0});
  Object& theCoin = pad.transform().FindChild("Coin")->object();
  const int coinsBefore = Coins();
  StandingJump();
  // From above: the coin, not yet the landing area under it.
  Character().transform().SetPosition(theCoin.transform().position() + Vec3{0, 0.3f, 0});
  // The character was only moved, so a frame has to run before the overlap with the coin can turn
  // into a contact.
  Frames(1);
  EXPECT_EQ(Score(), 1);
  EXPECT_EQ(Coins(), coinsBefore + 1);
  EXPECT_EQ(Platforms().size(), 4u) << "two starting pads, the coin pad and one new";
  // The target is 10.5, measured from the coin pad at x 8, just as a plain landing measures it
  // from the pad landed on.
  EXPECT_FLOAT_EQ(Manager().lerpX, 8 + 2.5f);
  EXPECT_EQ(pad.transform().FindChild("Coin"), nullptr) << "the coin is gone";
  EXPECT_EQ(LogCount("coin picked up"), 2) << "the character's rule and the coin's own";
  // Relies on SetUp having given the character its coin clip.
  EXPECT_EQ(Played(Character().name()).back(), "coin");
  // The platform under the coin, landed on in the same flight, counts nothing.
  TouchDown(pad);
  EXPECT_EQ(Score(), 1);
  EXPECT_EQ(Platforms().size(), 4u);
}

TEST_F(ContactRulesTest, ACoinTouchedWithoutAJumpStillLeavesButCountsNothing) {
  Object& pad = *engine->InstantiateTemplate("CoinPad", {8, -4, 0});
  Object& theCoin = pad.transform().FindChild("Coin")->object();
  // The coin gets a named clip here so that its sound can be recognised below.
  theCoin.GetComponent<AudioSource>()->clip = {"coin"};
  Enter(theCoin);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(pad.transform().FindChild("Coin"), nullptr);
  // One entry, where a coin met in flight logs two: without a jump only the coin's own rule runs.
  EXPECT_EQ(LogCount("coin picked up"), 1);
  EXPECT_EQ(Played("Coin"), std::vector<std::string>{"coin"}) << "the coin rings on its own source";
}

TEST_F(ContactRulesTest, TouchingDeadWhileStandingEndsTheRunAndRemovesOnlyThePlatforms) {
  Object& loose = Area("Loose Coin", "Coin", {30, 0, 0});
  Object& scenery = Area("Tree", "", {40, 0, 0});
  Object& chaser = Area("Chaser", "Death", {50, 0, 0});
  engine->InstantiateTemplate("CoinPad", {8, -4, 0});
  Object& spikes = Area("Spikes", "Dead", {-20, 0, 0});
  ASSERT_FALSE(Player().didJump);
  Enter(spikes);
  EXPECT_TRUE(GameManager::gameOver);
  EXPECT_TRUE(Logged("true"));
  EXPECT_FALSE(PlayerJumpScript::instance.Live());
  EXPECT_TRUE(Platforms().empty());
  EXPECT_EQ(engine->Find("Coin"), nullptr) << "a coin on a platform goes with it";
  // Comparing addresses shows that the very same objects are still there, not new ones under the
  // same names.
  EXPECT_EQ(engine->Find("Loose Coin"), &loose);
  EXPECT_EQ(engine->Find("Tree"), &scenery);
  EXPECT_EQ(engine->Find("Chaser"), &chaser);
  EXPECT_EQ(engine->Find("Spikes"), &spikes);
  EXPECT_FALSE(PlayerJumpScript::disableJumpButton) << "a run ended by a touch leaves the button alive";
}

TEST_F(ContactRulesTest, MissingSingletonsAreToleratedOneByOne) {
  struct Case {
    const char* missing;
    bool platformCreated;
    bool scored;
    bool gameOver;
  };
  // Each row removes one manager and expects only that manager's share to be lost. Without the
  // Game Manager the landing still scores but the platforms stay at 2; without the Score Manager a
  // third platform still appears; without the Game Over Manager both happen, but gameOver stays
  // false.
  const Case cases[] = {{"Game Manager", false, true, true},
                        {"Score Manager", true, false, true},
                        {"Game Over Manager", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    BootCourse();
    engine->Destroy(Named(c.missing));
    Frames(1);
    StandingJump();
    TouchDown(Second());
    EXPECT_EQ(Platforms().size(), c.platformCreated ? 3u : 2u);
    // Without the Score Manager, Score() would return -1, so the score is compared only where
    // there is one.
    if (c.scored) {
      EXPECT_EQ(Score(), 1);
    }
    EXPECT_EQ(ScoreManager::instance.Live(), c.scored);
    Enter(Area("Spikes", "Dead", {-20, 0, 0}));
    EXPECT_EQ(bool(GameManager::gameOver), c.gameOver);
    // The character and the platforms go in all three cases, so this part of ending the run must
    // not depend on any of the three managers.
    EXPECT_FALSE(PlayerJumpScript::instance.Live());
    EXPECT_TRUE(Platforms().empty());
  }
}

TEST_F(ContactRulesTest, TwoDeadlyAreasInOneStepEndTheRunOnce) {
  Area("Spikes", "Dead", {-20, 0, 0});
  Area("More Spikes", "Dead", {-20, 0, 0});
  // Both areas lie at the same spot, so entering one puts the character inside the other as well.
  Enter(*engine->Find("Spikes"));
  EXPECT_EQ(LogCount("true"), 1) << "one end of the run, one panel";
  EXPECT_FALSE(PlayerJumpScript::instance.Live());
}

}  // namespace
}  // namespace sky::test
