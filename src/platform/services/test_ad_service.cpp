/*
 * Answers advert calls from tables set by hand and holds shown adverts in a queue until Finish
 * closes them. ShowAdvert just records the show and stores the callback; Finish takes the oldest
 * advert, logs its close and then runs the callback with the chosen result. Readiness checks go
 * into a counter per placement.
 */
#include "platform/services/test_ad_service.h"

namespace sky {

void TestAdService::Init(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  events_.push_back("init " + gameId + (testMode ? " test" : ""));
}

bool TestAdService::IsPlacementReady(const std::string& placement) {
  ++checks_[placement];
  auto it = ready_.find(placement);
  // A placement that was never set counts as not ready.
  return it != ready_.end() && it->second;
}

std::shared_ptr<const PlacementContent> TestAdService::Content(const std::string& placement) {
  auto content = std::make_shared<PlacementContent>();
  auto it = kinds_.find(placement);
  content->kind = it == kinds_.end() ? PlacementContent::Kind::kShowableAdvert : it->second;
  content->placement = placement;
  return content;
}

void TestAdService::ShowAdvert(const PlacementContent& content, FinishCallback onFinish) {
  ++shows_[content.placement];
  events_.push_back("show " + content.placement);
  open_.push_back({content.placement, std::move(onFinish)});
}

bool TestAdService::Finish(AdResult result) {
  if (open_.empty()) return false;
  // The advert leaves the queue before its callback runs, so the callback can show another one and
  // showing() no longer counts this one.
  Open ad = std::move(open_.front());
  open_.erase(open_.begin());
  events_.push_back("close " + ad.placement + " " + AdResultName(result));
  if (ad.onFinish) ad.onFinish(result);
  return true;
}

std::vector<std::string> TestAdService::TakeEvents() {
  std::vector<std::string> out;
  out.swap(events_);
  return out;
}

int TestAdService::shows(const std::string& placement) const {
  auto it = shows_.find(placement);
  return it == shows_.end() ? 0 : it->second;
}

int TestAdService::readinessChecks(const std::string& placement) const {
  auto it = checks_.find(placement);
  return it == checks_.end() ? 0 : it->second;
}

}  // namespace sky
