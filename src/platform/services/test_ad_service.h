// TestAdService: an advert service driven by hand — tests and the simulator decide which
// placements are ready and how a shown advert ends. Every call is recorded as an event.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace sky {

class TestAdService : public AdService {
 public:
  void Init(const std::string& gameId, bool testMode) override;
  bool IsPlacementReady(const std::string& placement) override;
  std::shared_ptr<const PlacementContent> Content(const std::string& placement) override;
  void ShowAdvert(const PlacementContent& content, FinishCallback onFinish = {}) override;
  bool showing() const override { return !open_.empty(); }

  void SetReady(const std::string& placement, bool ready) { ready_[placement] = ready; }
  // What a placement offers when asked (default: a showable advert).
  void SetKind(const std::string& placement, PlacementContent::Kind kind) { kinds_[placement] = kind; }
  // Closes the oldest open advert with this result; false when none is open.
  bool Finish(AdResult result);

  // "init <id>", "ready? <placement>", "show <placement>", "close <placement> <result>"
  std::vector<std::string> TakeEvents();
  int shows(const std::string& placement) const;
  int readinessChecks(const std::string& placement) const;
  const std::string& gameId() const { return gameId_; }

 private:
  struct Open {
    std::string placement;
    FinishCallback onFinish;
  };
  std::map<std::string, bool> ready_;
  std::map<std::string, PlacementContent::Kind> kinds_;
  std::map<std::string, int> shows_, checks_;
  std::vector<Open> open_;
  std::vector<std::string> events_;
  std::string gameId_;
};

}  // namespace sky
