/*
 * Takes a rewarded video from the request to the payout. OnCreate completes the settings that
 * OnBegin hands to the ad service, and OnBegin also loads the watched count. ShowRewardedAd starts
 * a sequence that waits for the placement, shows the video and saves the new count, while the
 * coins arrive separately through the result callback and PayReward.
 */
#include "adverts/show_rewarded_video.h"

#include <cstdint>
#include <limits>

#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/services/ad_settings.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"  // game_over_manager.h binds Ref<Image> fields
#include "progress/game_over_manager.h"

namespace sky {

namespace {
const Registration<ShowRewardedVideo> kShowRewardedVideoRegistration("ShowRewardedVideo");
constexpr const char* kWatchedKey = "RewardVideosWatched";
constexpr const char* kCoinsKey = "Coins";

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483645 + 5 gives
// 2147483647 instead of overflowing.
int32_t SaturatedSum(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}
}  // namespace

void ShowRewardedVideo::OnCreate() {
  if (!engine().ads()) return;
  AdSettings settings = LoadAdSettings(engine().content().settings());
  for (const std::string& problem : settings.problems) engine().log().Write(problem);
  if (gameId.empty()) gameId = settings.gameId;
  testMode = testMode || settings.testMode;
}

void ShowRewardedVideo::OnBegin() {
  if (AdService* ads = engine().ads()) ads->Init(gameId, testMode);
  PrefStore& prefs = engine().prefs();
  // The stored count replaces whatever the shared value held in memory; without the key it starts
  // from 0.
  rewardVideosWatched = prefs.Has(kWatchedKey) ? prefs.ReadInt(kWatchedKey) : 0;
}

void ShowRewardedVideo::ShowRewardedAd() { StartSequence(WaitForRewardedAd(), "WaitForRewardedAd"); }

Routine ShowRewardedVideo::WaitForRewardedAd() {
  AdService* ads = engine().ads();
  if (!ads) co_return;
  while (!ads->IsPlacementReady(rewarded_video_ad)) co_await NextFrame{};
  std::shared_ptr<const PlacementContent> content = ads->Content(rewarded_video_ad);
  if (!content || !content->showable()) co_return;

  // The outcome may arrive after this scene is gone; the payout needs only the store.
  PrefStore* prefs = &engine().prefs();
  // Copied so that the callback never reads this component, and a later change to `reward` leaves
  // this payout alone.
  const int32_t pay = reward;
  ads->ShowAdvert(*content, [prefs, pay](AdResult result) { PayReward(*prefs, pay, result); });
  if (GameOverManager::instance.Live()) GameOverManager::instance->DisableRewardBtn();
  // Counted without waiting for the result, so a video left early still counts although it pays
  // nothing.
  rewardVideosWatched = SaturatedSum(rewardVideosWatched, 1);
  SaveRewardVideoStats();
}

void ShowRewardedVideo::AdFinished(AdResult result) { PayReward(engine().prefs(), reward, result); }

void ShowRewardedVideo::PayReward(PrefStore& prefs, int32_t reward, AdResult result) {
  // Any result but kFinished leaves the balance untouched and writes nothing.
  if (result != AdResult::kFinished) return;
  prefs.WriteInt(kCoinsKey, SaturatedSum(prefs.ReadInt(kCoinsKey, 0), reward));
  // Flushed at once: coins earned by watching must survive the game being killed right after.
  prefs.Flush();
}

void ShowRewardedVideo::SaveRewardVideoStats(PrefStore& prefs) {
  prefs.WriteInt(kWatchedKey, rewardVideosWatched);
  prefs.Flush();
}

void ShowRewardedVideo::SaveRewardVideoStats() { SaveRewardVideoStats(engine().prefs()); }

}  // namespace sky
