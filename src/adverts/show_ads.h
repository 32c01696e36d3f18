// ShowAds: the interstitial advert at the end of a run, at most one per scene load, in the
// runs the games-between-adverts counter picked. It waits for the service to have one ready.
#pragma once

#include <string>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/sequence/timed_sequence.h"

namespace sky {

class ShowAds : public Component {
 public:
  std::string gameId;  // empty: the game identifier of the advert settings
  bool testMode = false;
  std::string video_ad = "video";
  // Set once this scene load has asked for its interstitial; cleared as a scene with ShowAds begins.
  static inline ClassValue<bool> hasAdBeenShown{false};

  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;
  // Waits for and shows an interstitial now, whatever the state of the run.
  void ShowAd();

  static void Describe(Binder<ShowAds>& b) {
    b.Field("gameId", &ShowAds::gameId)
        .Field("testMode", &ShowAds::testMode)
        .Field("video_ad", &ShowAds::video_ad)
        .ClassField("hasAdBeenShown", &hasAdBeenShown)
        .Operation("ShowAd", &ShowAds::ShowAd);
  }

 private:
  Routine ShowAdWhenReady();
};

}  // namespace sky
