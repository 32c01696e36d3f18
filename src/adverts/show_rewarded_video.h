// ShowRewardedVideo: the game over panel's reward button. Shows a rewarded video, takes the
// button away as it starts and pays `reward` coins into the stored balance when the video was
// watched to its end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/sequence/timed_sequence.h"
#include "platform/services/ad_service.h"

namespace sky {

class PrefStore;

class ShowRewardedVideo : public Component {
 public:
  std::string gameId;  // empty: the game identifier of the advert settings
  bool testMode = false;
  int32_t reward = 5;
  std::string rewarded_video_ad = "rewardedVideo";
  // Rewarded videos started, over all launches ("RewardVideosWatched").
  static inline ClassValue<int32_t> rewardVideosWatched{0};

  void OnCreate() override;
  void OnBegin() override;
  void ShowRewardedAd();
  void AdFinished(AdResult result);
  // Writes "RewardVideosWatched" and flushes.
  static void SaveRewardVideoStats(PrefStore& prefs);
  void SaveRewardVideoStats();
  // The payout itself; needs only the store, so it still pays when the video ends after the
  // scene that asked for it is gone.
  static void PayReward(PrefStore& prefs, int32_t reward, AdResult result);

  static void Describe(Binder<ShowRewardedVideo>& b) {
    b.Field("gameId", &ShowRewardedVideo::gameId)
        .Field("testMode", &ShowRewardedVideo::testMode)
        .Field("reward", &ShowRewardedVideo::reward)
        .Field("rewarded_video_ad", &ShowRewardedVideo::rewarded_video_ad)
        .ClassField("rewardVideosWatched", &rewardVideosWatched)
        .Operation("ShowRewardedAd", &ShowRewardedVideo::ShowRewardedAd)
        .Operation("SaveRewardVideoStats",
                   static_cast<void (ShowRewardedVideo::*)()>(&ShowRewardedVideo::SaveRewardVideoStats));
  }

 private:
  Routine WaitForRewardedAd();
};

}  // namespace sky
