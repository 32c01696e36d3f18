/*
 * Starts an interstitial once a run is over. OnCreate completes the settings that OnBegin passes
 * to the ad service, so it has to run first. OnFrame then watches the shared flags, while ShowAd
 * goes ahead without them; both start the same sequence, which polls until the placement is ready.
 */
#include "adverts/show_ads.h"

#include "frontend/purchase_manager.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/services/ad_service.h"
#include "platform/services/ad_settings.h"
#include "platform/services/log.h"
#include "run/game_manager.h"

namespace sky {

namespace {
const Registration<ShowAds> kShowAdsRegistration("ShowAds");
constexpr double kReadyPollSeconds = 0.25;
}  // namespace

void ShowAds::OnCreate() {
  if (!engine().ads()) return;
  AdSettings settings = LoadAdSettings(engine().content().settings());
  for (const std::string& problem : settings.problems) engine().log().Write(problem);
  if (gameId.empty()) gameId = settings.gameId;
  // The settings can turn test mode on but not off: a true set on the component stays true.
  testMode = testMode || settings.testMode;
}

void ShowAds::OnBegin() {
  hasAdBeenShown = false;
  if (AdService* ads = engine().ads()) ads->Init(gameId, testMode);
}

void ShowAds::OnFrame() {
  if (!engine().ads()) return;
  if (GameManager::gameOver && GameManager::showAds && PurchaseManager::isGameActive && !hasAdBeenShown) {
    // Set before the wait starts, so a long game over asks only once.
    hasAdBeenShown = true;
    StartSequence(ShowAdWhenReady(), "ShowAdWhenReady");
  }
}

void ShowAds::ShowAd() { StartSequence(ShowAdWhenReady(), "ShowAdWhenReady"); }

Routine ShowAds::ShowAdWhenReady() {
  AdService* ads = engine().ads();
  if (!ads) co_return;
  while (!ads->IsPlacementReady(video_ad)) co_await WaitSeconds{kReadyPollSeconds};
  // A ready placement may still have null or unshowable content; the sequence then ends without an
  // advert.
  std::shared_ptr<const PlacementContent> content = ads->Content(video_ad);
  if (content && content->showable()) ads->ShowAdvert(*content);
}

}  // namespace sky
