// AdService: the advertising service as the game sees it — placements, readiness, showing
// with a finish result. Narrow on purpose, so a real network's SDK can stand behind it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sky {

enum class AdResult { kFailed, kSkipped, kFinished };

const char* AdResultName(AdResult result);

// What a placement holds. Only showable adverts are ever shown by the game.
struct PlacementContent {
  enum class Kind { kShowableAdvert, kPromotion, kNone };
  Kind kind = Kind::kNone;
  std::string placement;
  bool showable() const { return kind == Kind::kShowableAdvert; }
};

class AdService {
 public:
  using FinishCallback = std::function<void(AdResult)>;
  virtual ~AdService() = default;

  virtual void Init(const std::string& gameId, bool testMode) = 0;
  virtual bool IsPlacementReady(const std::string& placement) = 0;
  // Empty when the placement has nothing.
  virtual std::shared_ptr<const PlacementContent> Content(const std::string& placement) = 0;
  // Shows over the game; the callback (if any) runs once with the outcome: when the advert
  // closes, or for a rewarded video as soon as it has been watched (it may still be shown).
  virtual void ShowAdvert(const PlacementContent& content, FinishCallback onFinish = {}) = 0;
  // True while an advert covers the game (it then takes all input).
  virtual bool showing() const = 0;
  // Advances loading and on-screen adverts; called once per frame by the program.
  virtual void Update(double dt) {}
};

}  // namespace sky
