/*
 * Runs the game's own advert cards as a small state machine driven by Update. After Init, Update
 * runs down the load timer of each placement; one whose timer is spent can be fetched with Content
 * and put up by ShowAdvert, which restarts the timer and keeps the finish callback. While a card
 * is up, Update counts down the card instead of the loads, and Close or Skip removes it through
 * End. The callback is moved out before it is called, so one showing reports its result at most
 * once.
 */
#include "platform/services/house_ad_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/math.h"

namespace sky {

namespace {

constexpr const char* kInterstitialPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
std::optional<HouseAdService::Promotion> ReadPromotion(const nlohmann::json& j, const std::string& where,
                                                       std::vector<std::string>* problems) {
  // Only an object is searched; for other types the test below returns before title is
  // dereferenced.
  auto title = j.is_object() ? j.find("title") : j.end();
  if (!j.is_object() || title == j.end() || !title->is_string()) {
    if (problems) problems->push_back("settings: " + where + " needs a text \"title\"");
    return std::nullopt;
  }
  HouseAdService::Promotion p;
  p.title = title->get<std::string>();
  // The body is optional: one of the wrong type is reported, but the promotion is kept with an
  // empty body.
  if (auto body = j.find("body"); body != j.end()) {
    if (body->is_string())
      p.body = body->get<std::string>();
    else if (problems)
      problems->push_back("settings: " + where + ".body is not a text");
  }
  return p;
}

}  // namespace

HouseAdService::Config HouseAdService::ConfigFromSettings(const nlohmann::json& settings,
                                                          std::vector<std::string>* problems) {
  Config config;
  if (!settings.is_object()) return config;
  auto adverts = settings.find("adverts");
  if (adverts == settings.end() || !adverts->is_object()) return config;
  auto house = adverts->find("house");
  if (house == adverts->end()) return config;
  if (!house->is_object()) {
    if (problems) problems->push_back("settings: adverts.house is not an object");
    return config;
  }
  if (auto list = house->find("promotions"); list != house->end()) {
    if (!list->is_array()) {
      if (problems) problems->push_back("settings: adverts.house.promotions is not a list");
    } else {
      // Problems name the index in the settings list, which can differ from the index in
      // config.promotions once an entry is skipped.
      for (size_t i = 0; i < list->size(); ++i)
        if (auto p = ReadPromotion((*list)[i], "adverts.house.promotions[" + std::to_string(i) + "]", problems))
          config.promotions.push_back(std::move(*p));
    }
  }
  // A bad entry leaves the default card. A good one replaces it whole, so a title without a body
  // also clears the default body.
  if (auto rewarded = house->find("rewarded"); rewarded != house->end())
    if (auto p = ReadPromotion(*rewarded, "adverts.house.rewarded", problems)) config.rewarded = std::move(*p);
  return config;
}

HouseAdService::HouseAdService() : HouseAdService(Config{}) {}

HouseAdService::HouseAdService(Config config) : config_(std::move(config)) {
  placements_[kInterstitialPlacement] = {CardKind::kInterstitial, config_.loadSeconds};
  placements_[kRewardedPlacement] = {CardKind::kRewarded, config_.loadSeconds};
}

void HouseAdService::Init(const std::string& gameId, bool testMode) {
  // Every advert component calls this as its scene begins; only the first starts the loading.
  gameId_ = gameId;
  testMode_ = testMode;
  initialised_ = true;
}

bool HouseAdService::IsPlacementReady(const std::string& placement) {
  if (!initialised_ || card_) return false;
  auto it = placements_.find(placement);
  // A remainder up to kTimeSlack counts as loaded, so rounding left by repeated subtraction does
  // not delay readiness.
  return it != placements_.end() && it->second.loadLeft <= kTimeSlack;
}

std::shared_ptr<const PlacementContent> HouseAdService::Content(const std::string& placement) {
  if (!IsPlacementReady(placement)) return nullptr;
  auto content = std::make_shared<PlacementContent>();
  content->kind = PlacementContent::Kind::kShowableAdvert;
  content->placement = placement;
  return content;
}

void HouseAdService::ShowAdvert(const PlacementContent& content, FinishCallback onFinish) {
  // Readiness is checked again because the content may have been fetched before another card went
  // up. Passing it also guarantees that the find() below succeeds.
  if (!content.showable() || !IsPlacementReady(content.placement)) {
    if (onFinish) onFinish(AdResult::kFailed);
    return;
  }
  Placement& placement = placements_.find(content.placement)->second;
  Card card;
  card.kind = placement.kind;
  if (placement.kind == CardKind::kInterstitial) {
    if (!config_.promotions.empty()) {
      // Wraps around the list: with 3 promotions the fourth showing takes 3 % 3 = 0, the first
      // again.
      const Promotion& p = config_.promotions[nextPromotion_ % config_.promotions.size()];
      ++nextPromotion_;
      card.title = p.title;
      card.body = p.body;
    }
    card.secondsLeft = config_.closableAfterSeconds;
    card.canClose = config_.closableAfterSeconds <= 0;
  } else {
    card.title = config_.rewarded.title;
    card.body = config_.rewarded.body;
    card.secondsLeft = config_.rewardSeconds;
    card.canClose = config_.rewardSeconds <= 0;
    // A rewarded card can be skipped or closed, never both, so Skip cannot turn an earned reward
    // into kSkipped.
    card.canSkip = !card.canClose;
  }
  card.secondsLeft = std::max(0.0, card.secondsLeft);
  // The shown advert is used up; the placement loads a fresh one.
  placement.loadLeft = config_.loadSeconds;
  card_ = std::move(card);
  onFinish_ = std::move(onFinish);
}

void HouseAdService::Update(double dt) {
  // Written as !(dt > 0) so that NaN is rejected along with zero and negative times.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  if (card_) {
    card_->secondsLeft = std::max(0.0, card_->secondsLeft - dt);
    if (card_->secondsLeft <= kTimeSlack) {
      card_->secondsLeft = 0;
      card_->canClose = true;
      card_->canSkip = false;
      // A reward is earned the moment the video has been watched, not when its card is
      // closed: a reload or a kill before "Collect" must not lose it.
      if (card_->kind == CardKind::kRewarded && onFinish_) {
        // Emptying onFinish_ first keeps a later Close from reporting again. The card is still up
        // here, so a ShowAdvert made inside the callback fails.
        FinishCallback onFinish = std::move(onFinish_);
        onFinish_ = {};
        onFinish(AdResult::kFinished);
      }
    }
    // Loading waits while a card covers the game: the next advert is fetched after this one.
    return;
  }
  if (!initialised_) return;
  for (auto& [name, placement] : placements_) placement.loadLeft = std::max(0.0, placement.loadLeft - dt);
}

void HouseAdService::Close() {
  if (card_ && card_->canClose) End(AdResult::kFinished);
}

void HouseAdService::Skip() {
  if (card_ && card_->canSkip) End(AdResult::kSkipped);
}

void HouseAdService::End(AdResult result) {
  // Cleared before the callback, which may ask for the next advert at once.
  card_.reset();
  FinishCallback onFinish = std::move(onFinish_);
  onFinish_ = {};
  if (onFinish) onFinish(result);
}

}  // namespace sky
