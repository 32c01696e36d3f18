/*
 * Drives a simulated advert service by hand: time passes only through Update(), so loading and
 * card countdowns are stepped in frames without waiting. A placement goes from Init through a 1.5
 * second load to ready, then ShowAdvert puts up a card that Skip or Close ends, after which that
 * placement loads afresh. Results arrive through the callback given to ShowAdvert, and the fixture
 * keeps the latest one with a count, so a second report for one showing is noticed. The last test
 * covers reading the configuration from JSON.
 */
#include "platform/services/house_ad_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sky {
namespace {

constexpr double kFrame = 1.0 / 60;

class HouseAdServiceTest : public ::testing::Test {
 protected:
  static HouseAdService::Config TwoPromotions() {
    HouseAdService::Config c;
    c.promotions = {{"Level 4", "Open it on the map"}, {"Character 7", "In the shop"}};
    return c;
  }
  void Run(double seconds, double dt = kFrame) {
    // Rounding keeps a quotient just under a whole number from losing a frame. At 60 frames a
    // second, Run(1.4) and Run(0.1) make 84 + 6 = 90 steps, the same as Run(1.5).
    const int n = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < n; ++i) ads.Update(dt);
  }
  // Shows a placement; the result lands in `result` when the card ends.
  void Show(const std::string& placement) {
    // The content must be fetched before showing, and it is null unless the placement is ready;
    // the assertion then leaves Show without a card.
    auto content = ads.Content(placement);
    ASSERT_NE(content, nullptr) << placement;
    ads.ShowAdvert(*content, [this](AdResult r) {
      ++results;
      result = r;
    });
  }
  void Ready() {
    ads.Init("house-test", false);
    Run(1.5);
  }

  HouseAdService ads{TwoPromotions()};
  std::optional<AdResult> result;
  int results = 0;
};

TEST_F(HouseAdServiceTest, PlacementsBecomeReadyAfterTheSimulatedLoadOnceInitialised) {
  Run(5);
  EXPECT_FALSE(ads.IsPlacementReady("video"));  // nothing loads before Init
  ads.Init("house-test", true);
  EXPECT_EQ(ads.gameId(), "house-test");
  EXPECT_TRUE(ads.testMode());
  Run(1.4);
  for (const char* p : {"video", "rewardedVideo"}) {
    EXPECT_FALSE(ads.IsPlacementReady(p)) << p;
    EXPECT_EQ(ads.Content(p), nullptr) << p;
  }
  Run(0.1);
  for (const char* p : {"video", "rewardedVideo"}) {
    EXPECT_TRUE(ads.IsPlacementReady(p)) << p;
    auto content = ads.Content(p);
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->showable());
    EXPECT_EQ(content->placement, p);
  }
  EXPECT_FALSE(ads.IsPlacementReady("banner"));
  EXPECT_EQ(ads.Content("banner"), nullptr);
  // A repeated Init must keep finished loads, or each scene change would make the player wait
  // another 1.5 seconds.
  ads.Init("house-test", false);  // every advert component does this as its scene begins
  EXPECT_TRUE(ads.IsPlacementReady("video"));
}

TEST_F(HouseAdServiceTest, OddFrameTimesDoNotAdvanceAnything) {
  ads.Init("house-test", false);
  // Infinity would finish the load at once, NaN would spoil the timer for good, and -1 would leave
  // it short after the 1.5 seconds that Ready() runs next.
  for (double dt : {-1.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) ads.Update(dt);
  EXPECT_FALSE(ads.IsPlacementReady("video"));
  Ready();
  Show("rewardedVideo");
  for (double dt : {-10.0, std::nan(""), std::numeric_limits<double>::infinity()}) ads.Update(dt);
  ASSERT_NE(ads.card(), nullptr);
  EXPECT_DOUBLE_EQ(ads.card()->secondsLeft, 5);
}

TEST_F(HouseAdServiceTest, InterstitialPromotesInTurnAndClosesOnlyAfterThreeSeconds) {
  Ready();
  // Two promotions over three rounds: the third title shows that the turn wraps round to the
  // first.
  for (const char* title : {"Level 4", "Character 7", "Level 4"}) {
    Show("video");
    ASSERT_TRUE(ads.showing());
    const HouseAdService::Card* card = ads.card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->kind, HouseAdService::CardKind::kInterstitial);
    EXPECT_EQ(card->title, title);
    EXPECT_FALSE(card->canSkip);
    EXPECT_FALSE(card->canClose);
    EXPECT_DOUBLE_EQ(card->secondsLeft, 3);

    Run(2.9);
    ads.Close();
    ads.Skip();
    EXPECT_TRUE(ads.showing());  // too early, and an interstitial has no skip
    EXPECT_EQ(results, 0);
    EXPECT_NEAR(ads.card()->secondsLeft, 0.1, 1e-6);
    Run(0.1);
    EXPECT_TRUE(ads.card()->canClose);
    Run(60);  // it waits for the player
    ASSERT_TRUE(ads.showing());
    ads.Close();
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.card(), nullptr);
    // From the second round on, result already holds kFinished from the round before, so the
    // count, reset each time, is what proves a new report.
    EXPECT_EQ(results, 1);
    EXPECT_EQ(result, AdResult::kFinished);
    results = 0;
    Run(1.5);
  }
}

struct RewardedCase {
  const char* name;
  double watch;   // seconds before the player acts
  bool skip;      // the player presses skip (else close)
  std::optional<AdResult> outcome;  // none: nothing reported yet
  bool shownAfter;                  // the card is still up after the player acted
};

class HouseRewardedTest : public HouseAdServiceTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(HouseRewardedTest, RewardedCardFinishesOnlyWhenWatchedToTheEnd) {
  const RewardedCase c = GetParam();
  Ready();
  Show("rewardedVideo");
  ASSERT_NE(ads.card(), nullptr);
  EXPECT_EQ(ads.card()->kind, HouseAdService::CardKind::kRewarded);
  EXPECT_TRUE(ads.card()->canSkip);
  Run(c.watch);
  // Watched to the end: earned before the player does anything with the card.
  const bool watched = c.watch >= 5;
  // The result comes from the countdown, not from the button. SkipAtEnd therefore keeps kFinished
  // and leaves the card up, while CloseEarly at 4.9 seconds is ignored and reports nothing.
  EXPECT_EQ(result, watched ? std::optional<AdResult>(AdResult::kFinished) : std::nullopt);
  if (c.skip)
    ads.Skip();
  else
    ads.Close();
  EXPECT_EQ(ads.showing(), c.shownAfter);
  EXPECT_EQ(result, c.outcome);
  EXPECT_EQ(results, c.outcome ? 1 : 0) << "reported once, however the card is closed";
  // Closing what is left never reports a second time.
  ads.Close();
  EXPECT_EQ(results, c.outcome ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Watching, HouseRewardedTest,
    ::testing::Values(RewardedCase{"SkipAtOnce", 0, true, AdResult::kSkipped, false},
                      RewardedCase{"SkipLate", 4.9, true, AdResult::kSkipped, false},
                      RewardedCase{"CloseEarly", 4.9, false, std::nullopt, true},
                      RewardedCase{"CloseAtEnd", 5, false, AdResult::kFinished, false},
                      RewardedCase{"SkipAtEnd", 5, true, AdResult::kFinished, true},
                      RewardedCase{"CloseLongAfter", 30, false, AdResult::kFinished, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdServiceTest, OneCardAtATimeAndEachShowingIsFollowedByAFreshLoad) {
  Ready();
  auto interstitial = ads.Content("video");
  Show("rewardedVideo");
  EXPECT_FALSE(ads.IsPlacementReady("video"));  // busy
  EXPECT_EQ(ads.Content("video"), nullptr);
  std::optional<AdResult> second;
  // This content was fetched while the placement was still ready, so holding it reserves nothing:
  // ShowAdvert checks again and fails at once, leaving the running card alone.
  ads.ShowAdvert(*interstitial, [&](AdResult r) { second = r; });
  EXPECT_EQ(second, AdResult::kFailed);
  EXPECT_EQ(ads.card()->kind, HouseAdService::CardKind::kRewarded);

  Run(5);
  ads.Close();
  EXPECT_TRUE(ads.IsPlacementReady("video"));  // loaded before, untouched by the other card
  EXPECT_FALSE(ads.IsPlacementReady("rewardedVideo"));
  // The new load is not counted from the card's opening, or the five seconds of watching would
  // have covered it.
  Run(1.4);
  EXPECT_FALSE(ads.IsPlacementReady("rewardedVideo"));
  Run(0.1);
  EXPECT_TRUE(ads.IsPlacementReady("rewardedVideo"));
}

TEST_F(HouseAdServiceTest, WhatCannotBeShownFailsAtOnce) {
  PlacementContent promotion{PlacementContent::Kind::kPromotion, "video"};
  PlacementContent unknown{PlacementContent::Kind::kShowableAdvert, "banner"};
  PlacementContent early{PlacementContent::Kind::kShowableAdvert, "video"};
  ads.Init("house-test", false);
  std::vector<AdResult> got;
  // The callbacks fill a local vector by reference, which works because failures are reported
  // during the call itself. None of them uses up the loaded video, as the last check shows.
  ads.ShowAdvert(early, [&](AdResult r) { got.push_back(r); });  // still loading
  Run(1.5);
  ads.ShowAdvert(promotion, [&](AdResult r) { got.push_back(r); });
  ads.ShowAdvert(unknown, [&](AdResult r) { got.push_back(r); });
  ads.ShowAdvert(promotion);  // no callback: nothing to tell
  EXPECT_EQ(got, (std::vector<AdResult>(3, AdResult::kFailed)));
  EXPECT_FALSE(ads.showing());
  EXPECT_TRUE(ads.IsPlacementReady("video"));
}

TEST_F(HouseAdServiceTest, CallbackMayAskForTheNextAdvertAtOnce) {
  Ready();
  auto interstitial = ads.Content("video");
  // The service must clear the old card before calling back, or this nested request would fail as
  // busy, and must not clear it afterwards, or the new card would vanish.
  ads.ShowAdvert(*ads.Content("rewardedVideo"), [&](AdResult) { ads.ShowAdvert(*interstitial); });
  ads.Skip();
  ASSERT_TRUE(ads.showing());
  EXPECT_EQ(ads.card()->kind, HouseAdService::CardKind::kInterstitial);
}

TEST_F(HouseAdServiceTest, WithoutPromotionsTheInterstitialStillShowsAndCloses) {
  HouseAdService bare;
  bare.Init("house-test", false);
  for (int i = 0; i < 90; ++i) bare.Update(kFrame);
  bare.ShowAdvert(*bare.Content("video"));
  ASSERT_TRUE(bare.showing());
  // 180 frames are the three seconds before closing is allowed. Choosing the next promotion must
  // cope with an empty list.
  for (int i = 0; i < 180; ++i) bare.Update(kFrame);
  bare.Close();
  EXPECT_FALSE(bare.showing());
}

TEST(HouseAdConfigTest, ReadsPromotionsAndSkipsBadEntries) {
  auto settings = nlohmann::json::parse(R"({"adverts": {"gameId": "g", "house": {
    "promotions": [{"title": "A", "body": "a"}, {"body": "no title"}, 3, {"title": "B"}, {"title": "C", "body": 4}],
    "rewarded": {"title": "Watch", "body": "to the end"}}}})");
  std::vector<std::string> problems;
  HouseAdService::Config c = HouseAdService::ConfigFromSettings(settings, &problems);
  // A, B and C stay; the entry without a title and the bare 3 are dropped. C loses only its
  // numeric body, and that makes the third problem, while B may simply omit its body.
  ASSERT_EQ(c.promotions.size(), 3u);
  EXPECT_EQ(c.promotions[0].title, "A");
  EXPECT_EQ(c.promotions[0].body, "a");
  EXPECT_EQ(c.promotions[1].title, "B");
  EXPECT_EQ(c.promotions[2].body, "");
  EXPECT_EQ(c.rewarded.title, "Watch");
  EXPECT_EQ(problems.size(), 3u);

  // Each level in turn is absent or has the wrong type. The defaults must still give a rewarded
  // title, and the problem list is optional.
  for (const char* odd : {R"({})", R"([])", R"({"adverts": 1})", R"({"adverts": {"house": []}})",
                          R"({"adverts": {"house": {"promotions": {}}}})"}) {
    HouseAdService::Config d = HouseAdService::ConfigFromSettings(nlohmann::json::parse(odd));
    EXPECT_TRUE(d.promotions.empty()) << odd;
    EXPECT_FALSE(d.rewarded.title.empty()) << odd;
  }
}

}  // namespace
}  // namespace sky
