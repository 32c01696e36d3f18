/*
 * Plays advert scenes frame by frame and checks what the ad service was asked to do and what
 * reached the stored preferences. Each fixture points `ads` at its service before Start() boots
 * the engine and loads a scene; the test then sets the run flags by hand, steps frames and reads
 * the service's counters. Those flags, the shown-advert flag and the watched-video counter are
 * static, so they outlive a scene, and the order of setting them and reloading matters. Rewarded
 * tests also drop unflushed writes to prove that a payout was saved in time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adverts/deactivate_game.h"
#include "adverts/show_ads.h"
#include "adverts/show_rewarded_video.h"
#include "frontend/purchase_manager.h"
#include "platform/core/object.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/test_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progress/game_over_manager.h"
#include "run/game_manager.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class AdvertsTest : public EngineFixture {
 protected:
  void SetUp() override { ads = &service; }

  void Start(const std::string& scene = "Run") {
    Boot(TestDataDir("adverts"));
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    Frames(1);
  }
  // A level being played (the run and the scoring set these; neither is in the fixture).
  void PlayLevel(bool showAds) {
    PurchaseManager::isGameActive = true;
    GameManager::showAds = showAds;
    GameManager::gameOver = false;
  }
  // Raising the flag is what the interstitial waits for; opening the panel is what makes the
  // reward button usable. A scene without a live GameOverManager gets only the flag.
  void EndRun() {
    GameManager::gameOver = true;
    if (GameOverManager::instance.Live()) GameOverManager::instance->GameOverShowPanel();
  }
  void Reload(const std::string& scene = "Run") {
    ASSERT_TRUE(engine->LoadScene(scene));
    Frames(2);  // loaded at the end of the first, begun in the second
  }
  // Inactive objects count too, so the button is still found after a click has switched it off.
  // Objects about to be destroyed are skipped, and a scene without the button gives nullptr.
  Object* rewardButton() const {
    for (auto& o : engine->objects())
      if (o->name() == "Reward Button" && !o->pendingDestroy()) return o.get();
    return nullptr;
  }
  Image& rewardInfo() const { return *engine->Find("Reward Info")->GetComponent<Image>(); }
  ShowRewardedVideo& rewarded() const { return *engine->Find("Adverts")->GetComponent<ShowRewardedVideo>(); }

  TestAdService service;
};

// -- Interstitial ---------------------------------------------------------------------------

struct TriggerCase {
  bool gameOver, showAds, gameActive;
  int interstitials;
};

class InterstitialTriggerTest : public AdvertsTest, public ::testing::WithParamInterface<TriggerCase> {};

// The conditions are set after the scene has begun, so the component has to notice them while
// running. The 1800 frames leave room for many more readiness tests, which would expose a second
// advert in the same load.
TEST_P(InterstitialTriggerTest, AtMostOneInterstitialPerSceneLoadWhenAllThreeHold) {
  const TriggerCase c = GetParam();
  service.SetReady("video", true);
  Start();
  PurchaseManager::isGameActive = c.gameActive;
  GameManager::showAds = c.showAds;
  GameManager::gameOver = c.gameOver;
  Frames(60 * 30);  // a long game over
  EXPECT_EQ(service.shows("video"), c.interstitials);
  EXPECT_EQ(ShowAds::hasAdBeenShown, c.interstitials == 1);
}

// The first row holds all three conditions, the next three drop one each (showAds, gameActive,
// gameOver), and the last drops all of them.
INSTANTIATE_TEST_SUITE_P(Conditions, InterstitialTriggerTest,
                         ::testing::Values(TriggerCase{true, true, true, 1}, TriggerCase{true, false, true, 0},
                                           TriggerCase{true, true, false, 0}, TriggerCase{false, true, true, 0},
                                           TriggerCase{false, false, false, 0}));

TEST_F(AdvertsTest, InitGetsTheGameIdOfTheSettingsOrOfTheScene) {
  Start();
  std::vector<std::string> events = service.TakeEvents();
  // Two events for one load, because the interstitial and the rewarded component each initialise
  // the service themselves.
  EXPECT_EQ(events, (std::vector<std::string>{"init fixture-game", "init fixture-game"}));

  Reload("OwnId");
  events = service.TakeEvents();
  // The scene's own id wins; its rewarded video has none and falls back to the settings.
  EXPECT_EQ(events, (std::vector<std::string>{"init scene-game test", "init fixture-game"}));
}

TEST_F(AdvertsTest, ReadinessIsTestedEveryQuarterSecondAndTheAdvertShownAtTheFirstReadyTest) {
  Start();
  PlayLevel(true);
  EndRun();
  std::vector<int> checksAt;  // frame numbers at which readiness was tested
  int last = 0;
  for (int frame = 1; frame <= 61; ++frame) {
    Frames(1);
    int now = service.readinessChecks("video");
    // Adds one entry per readiness test, not per frame, so two tests within one frame would give a
    // gap of 0 and fail the spacing check below.
    for (; last < now; ++last) checksAt.push_back(frame);
  }
  ASSERT_EQ(checksAt.size(), 5u);  // at once, then after 0.25, 0.5, 0.75 and 1 second
  for (size_t i = 1; i < checksAt.size(); ++i) EXPECT_EQ(checksAt[i] - checksAt[i - 1], 15);
  EXPECT_EQ(service.shows("video"), 0);

  service.SetReady("video", true);
  const int before = service.readinessChecks("video");
  // At 60 frames a second a quarter second is 15 frames. The last test fell on frame 61, so the
  // next one is due on the 15th frame from here and 14 must still show nothing.
  Frames(14);
  EXPECT_EQ(service.shows("video"), 0);  // not yet tested again
  Frames(1);
  EXPECT_EQ(service.shows("video"), 1);
  EXPECT_EQ(service.readinessChecks("video"), before + 1);
  Frames(120);
  EXPECT_EQ(service.readinessChecks("video"), before + 1);  // the routine is over
  EXPECT_EQ(service.shows("video"), 1);
}

TEST_F(AdvertsTest, LeavingTheSceneWhileWaitingShowsNothing) {
  Start();
  PlayLevel(true);
  EndRun();
  Frames(30);
  Reload("Menu");
  // Ready only once the old scene is gone: a wait that had survived the load would test again
  // within 15 frames and show the advert.
  service.SetReady("video", true);
  Frames(120);
  EXPECT_EQ(service.shows("video"), 0);
}

TEST_F(AdvertsTest, ReloadClearsTheFlagAndTheNextRunDecidesAfresh) {
  service.SetReady("video", true);
  Start();
  PlayLevel(true);
  EndRun();
  Frames(10);
  ASSERT_EQ(service.shows("video"), 1);
  ASSERT_TRUE(ShowAds::hasAdBeenShown);

  // Cleared before the reload because the flags outlive the scene; otherwise the new scene would
  // begin with the previous run's game over still standing.
  PlayLevel(false);  // the new run starts with gameOver cleared
  Reload();          // play again
  EXPECT_FALSE(ShowAds::hasAdBeenShown);
  EndRun();
  Frames(60);
  EXPECT_EQ(service.shows("video"), 1);  // this run was not picked

  PlayLevel(true);
  Reload();
  EXPECT_FALSE(ShowAds::hasAdBeenShown);
  EndRun();
  Frames(60);
  EXPECT_EQ(service.shows("video"), 2);
}

TEST_F(AdvertsTest, ContentThatIsNotAShowableAdvertIsIgnored) {
  service.SetReady("video", true);
  service.SetKind("video", PlacementContent::Kind::kPromotion);
  Start();
  PlayLevel(true);
  EndRun();
  Frames(60);
  EXPECT_EQ(service.shows("video"), 0);
  // The flag says that this load's one attempt is used up, not that the player saw an advert: it
  // is set here although nothing was shown.
  EXPECT_TRUE(ShowAds::hasAdBeenShown);
}

// A direct call shows the advert at once, without a frame passing, even with the game inactive. It
// leaves the flag alone, so it does not use up the scene's automatic interstitial.
TEST_F(AdvertsTest, ShowAdIgnoresTheRunState) {
  service.SetReady("video", true);
  Start();
  PurchaseManager::isGameActive = false;
  engine->Find("Adverts")->GetComponent<ShowAds>()->ShowAd();
  EXPECT_EQ(service.shows("video"), 1);
  EXPECT_FALSE(ShowAds::hasAdBeenShown);
}

// -- Rewarded video -------------------------------------------------------------------------

struct RewardCase {
  AdResult result;
  int32_t coinsAfter;
};

class RewardedVideoTest : public AdvertsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedVideoTest, ButtonGoesCounterGrowsAndOnlyAFinishedVideoPays) {
  const RewardCase c = GetParam();
  // Stored before Start() because the scene reads the watched counter from the store when it
  // begins.
  prefs.WriteInt("Coins", 20);
  prefs.WriteInt("RewardVideosWatched", 3);
  prefs.Flush();
  service.SetReady("rewardedVideo", true);
  Start();
  EXPECT_EQ(ShowRewardedVideo::rewardVideosWatched, 3);
  PlayLevel(false);
  EndRun();
  ASSERT_NE(rewardButton(), nullptr);
  ASSERT_TRUE(rewardButton()->activeSelf());
  ASSERT_TRUE(rewardInfo().enabled);

  // Journalling starts only now, so the journal holds what the click writes and none of the setup
  // above.
  prefs.SetJournal(true);
  ASSERT_TRUE(rewardButton()->GetComponent<Button>()->Click());
  EXPECT_EQ(service.shows("rewardedVideo"), 1);
  EXPECT_FALSE(rewardButton()->activeSelf());
  EXPECT_FALSE(rewardInfo().enabled);
  EXPECT_EQ(ShowRewardedVideo::rewardVideosWatched, 4);
  using E = MemoryPrefStore::Event;
  // The counter is written and flushed when the video starts, before its result is known, so a
  // skipped or failed video counts as well.
  EXPECT_EQ(prefs.TakeJournal(), (std::vector<E>{E("write", "RewardVideosWatched", 4), E("flush")}));

  Frames(30);
  ASSERT_TRUE(service.Finish(c.result));
  EXPECT_EQ(prefs.ReadInt("Coins"), c.coinsAfter);
  EXPECT_FALSE(rewardButton()->activeSelf());
  EXPECT_EQ(prefs.ReadInt("RewardVideosWatched"), 4);

  // Killed right after: nothing the video earned or counted is lost.
  prefs.DiscardUnflushed();
  EXPECT_EQ(prefs.ReadInt("Coins"), c.coinsAfter);
  EXPECT_EQ(prefs.ReadInt("RewardVideosWatched"), 4);
}

// From a balance of 20, a finished video pays 5 and gives 25; the other results leave 20.
INSTANTIATE_TEST_SUITE_P(Results, RewardedVideoTest,
                         ::testing::Values(RewardCase{AdResult::kFinished, 25}, RewardCase{AdResult::kSkipped, 20},
                                           RewardCase{AdResult::kFailed, 20}));

TEST_F(AdvertsTest, RewardedVideoWaitsFrameByFrameUntilReady) {
  Start();
  PlayLevel(false);
  EndRun();
  rewarded().ShowRewardedAd();
  Frames(9);
  // One test inside the call plus one in each of the nine frames makes ten. Unlike the
  // interstitial, this wait has no quarter-second pause.
  EXPECT_EQ(service.readinessChecks("rewardedVideo"), 10);  // at once, then every frame
  EXPECT_TRUE(rewardButton()->activeSelf());
  // Asking for a video is not counted. The key appears only once a video is really shown, one
  // frame after the placement becomes ready.
  EXPECT_FALSE(prefs.Has("RewardVideosWatched"));

  service.SetReady("rewardedVideo", true);
  Frames(1);
  EXPECT_EQ(service.shows("rewardedVideo"), 1);
  EXPECT_FALSE(rewardButton()->activeSelf());
  EXPECT_EQ(prefs.ReadInt("RewardVideosWatched"), 1);
}

// The placement reports ready but holds no content. The request then ends without a trace: the
// button stays and the counter is not written.
TEST_F(AdvertsTest, NoRewardedContentMeansNothingHappens) {
  service.SetReady("rewardedVideo", true);
  service.SetKind("rewardedVideo", PlacementContent::Kind::kNone);
  Start();
  PlayLevel(false);
  EndRun();
  rewarded().ShowRewardedAd();
  Frames(10);
  EXPECT_EQ(service.shows("rewardedVideo"), 0);
  EXPECT_TRUE(rewardButton()->activeSelf());
  EXPECT_FALSE(prefs.Has("RewardVideosWatched"));
}

TEST_F(AdvertsTest, SceneRewardIsPaidEvenWhenTheVideoEndsAfterTheSceneIsGone) {
  service.SetReady("rewardedVideo", true);
  Start("OwnId");
  engine->Find("Adverts")->GetComponent<ShowRewardedVideo>()->ShowRewardedAd();  // no game over panel here
  ASSERT_EQ(service.shows("rewardedVideo"), 1);
  Reload("Menu");
  Frames(10);
  // The result arrives when the component that asked for the video has gone with its scene, so the
  // payout may not depend on it. No coins were stored before, so 12 is this scene's own reward,
  // not the 5 paid in the Run scene.
  ASSERT_TRUE(service.Finish(AdResult::kFinished));
  EXPECT_EQ(prefs.ReadInt("Coins"), 12);
  EXPECT_FALSE(prefs.HasUnflushedWrites());
}

// The shipped house card: a video watched to its end pays and is saved while its card still
// shows "Collect"; leaving or closing the card afterwards changes nothing.
class HouseRewardTest : public AdvertsTest {
 protected:
  void SetUp() override { ads = &house; }
  // Advances the house service by the same sixtieth of a second as the engine, service first.
  // Adding 0.5 rounds to the nearest frame, so 5.1 seconds gives 306 frames even if the product
  // lands just under 306.
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      house.Update(1.0 / 60);
      Frames(1);
    }
  }
  HouseAdService house;
};

TEST_F(HouseRewardTest, AWatchedVideoPaysBeforeItsCardIsClosed) {
  struct Case {
    const char* name;
    double watched;    // seconds of the video seen
    int32_t coins;     // stored and flushed before the card goes
  };
  for (const Case& c : {Case{"seen to the end", 5.1, 25}, Case{"cut short", 4.5, 20}}) {
    SCOPED_TRACE(c.name);
    prefs.WriteInt("Coins", 20);
    // Flushed so that the discard further down falls back to 20 and not to an empty store.
    prefs.Flush();
    // Assigned in place, so `ads` still points at a valid service while each case starts with a
    // fresh one.
    house = HouseAdService();
    Start();
    Play(2);  // the placement loads
    PlayLevel(false);
    EndRun();
    ASSERT_TRUE(rewardButton()->GetComponent<Button>()->Click());
    ASSERT_TRUE(house.showing());
    Play(c.watched);
    ASSERT_TRUE(house.showing()) << "the card waits for the player";
    prefs.DiscardUnflushed();  // the page reloaded or the browser died here
    EXPECT_EQ(prefs.ReadInt("Coins"), c.coins);
    // A video seen to its end is left with Close(), one still running with Skip(). Neither may
    // change the balance settled above.
    if (c.watched >= 5)
      house.Close();
    else
      house.Skip();
    Play(1);
    EXPECT_FALSE(house.showing());
    EXPECT_EQ(prefs.ReadInt("Coins"), c.coins) << "closing pays nothing more";
  }
}

TEST_F(AdvertsTest, PayoutGoesIntoTheStoredBalanceAndDoesNotWrapAround) {
  Start();
  // Changed behind the running component: the payout has to add to what the store holds now, 7 + 5
  // = 12, and not to a balance remembered from the start of the scene.
  prefs.WriteInt("Coins", 7);
  rewarded().AdFinished(AdResult::kSkipped);
  rewarded().AdFinished(AdResult::kFailed);
  EXPECT_EQ(prefs.ReadInt("Coins"), 7);
  rewarded().AdFinished(AdResult::kFinished);
  EXPECT_EQ(prefs.ReadInt("Coins"), 12);

  prefs.WriteInt("Coins", 2147483645);  // only a damaged store holds this much
  // 2147483645 + 5 would pass the largest 32-bit value, so the sum stops at 2147483647 instead of
  // turning negative.
  ShowRewardedVideo::PayReward(prefs, 5, AdResult::kFinished);
  EXPECT_EQ(prefs.ReadInt("Coins"), 2147483647);
}

TEST_F(AdvertsTest, CounterIsLoadedAgainByEveryScene) {
  service.SetReady("rewardedVideo", true);
  Start();
  rewarded().ShowRewardedAd();
  EXPECT_EQ(prefs.ReadInt("RewardVideosWatched"), 1);
  // The static counter still says 1 while the store says 40, so reading 40 after the reload proves
  // that the scene loaded it again.
  prefs.WriteInt("RewardVideosWatched", 40);
  Reload();
  EXPECT_EQ(ShowRewardedVideo::rewardVideosWatched, 40);
}

// -- Scenes that are not levels -------------------------------------------------------------

TEST_F(AdvertsTest, DeactivateGameMarksTheGameInactiveAndSaysSo) {
  Start("Menu");
  EXPECT_FALSE(PurchaseManager::isGameActive);
  EXPECT_TRUE(Logged("game is de-activated"));

  // Flag and log are both reset, so the checks below can only be met by the second load.
  PurchaseManager::isGameActive = true;
  log.TakeCaptured();
  Reload("Menu");
  EXPECT_FALSE(PurchaseManager::isGameActive);
  EXPECT_TRUE(Logged("game is de-activated"));
}

// -- Without a service ----------------------------------------------------------------------

TEST_F(AdvertsTest, WithoutAServiceTheAdvertComponentsDoNothing) {
  // Has to come before Start(), which boots the engine with whatever `ads` points to.
  ads = nullptr;
  Start();
  PlayLevel(true);
  EndRun();
  rewarded().ShowRewardedAd();
  Frames(120);
  EXPECT_TRUE(rewardButton()->activeSelf());
  EXPECT_FALSE(prefs.Has("RewardVideosWatched"));
  EXPECT_TRUE(log.captured().empty());
  // No wait may be left running: without a service it could never end and would go on in every
  // frame.
  EXPECT_EQ(engine->sequences().running(), 0u);
}

}  // namespace
}  // namespace sky::test
