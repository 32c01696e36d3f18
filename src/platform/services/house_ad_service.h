// HouseAdService: the advert service the game ships with. No advertising network can be reached,
// so its "adverts" are the game's own cards: an interstitial that promotes something of the
// game, and a rewarded card that must be watched to the end to pay.
//
//   placements  "video" (interstitial) and "rewardedVideo" (rewarded); each becomes ready
//               after a simulated load of `loadSeconds` of Update time once Init has been
//               called, and loads again after each showing. One card at a time: while a card
//               shows, no placement is ready.
//   interstitial  shows the next promotion line; Close() works once `closableAfterSeconds`
//               have passed and reports finished.
//   rewarded    counts down `rewardSeconds`; Skip() before the end reports skipped; the end
//               of the countdown reports finished at once (the reward is earned), and the
//               card stays until Close().
//
// While showing() is true the card covers the game and takes all input: the backend draws the
// card over everything, sends its clicks to Close()/Skip(), and does not feed the UI input of
// the game at all. The finish callback runs inside Close()/Skip(), inside Update() when a
// rewarded video ends, or inside ShowAdvert when the advert cannot be shown (failed).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/ad_service.h"

namespace sky {

class HouseAdService : public AdService {
 public:
  struct Promotion {
    std::string title;
    std::string body;
  };
  struct Config {
    std::vector<Promotion> promotions;  // shown in turn by the interstitial
    Promotion rewarded{"Reward video", "Watch to the end to earn your reward"};
    double loadSeconds = 1.5;
    double closableAfterSeconds = 3;
    double rewardSeconds = 5;
  };
  // The "house" entry of the "adverts" settings: {"promotions": [{"title","body"}…],
  // "rewarded": {"title","body"}}. Bad entries are skipped and described in `problems`.
  static Config ConfigFromSettings(const nlohmann::json& settings, std::vector<std::string>* problems = nullptr);

  enum class CardKind { kInterstitial, kRewarded };
  struct Card {
    CardKind kind = CardKind::kInterstitial;
    std::string title;
    std::string body;
    double secondsLeft = 0;  // interstitial: until it can be closed; rewarded: of the video
    bool canClose = false;
    bool canSkip = false;
  };

  HouseAdService();
  explicit HouseAdService(Config config);

  void Init(const std::string& gameId, bool testMode) override;
  bool IsPlacementReady(const std::string& placement) override;
  std::shared_ptr<const PlacementContent> Content(const std::string& placement) override;
  void ShowAdvert(const PlacementContent& content, FinishCallback onFinish = {}) override;
  bool showing() const override { return card_.has_value(); }
  void Update(double dt) override;

  // The card on screen, or null.
  const Card* card() const { return card_ ? &*card_ : nullptr; }
  // The close button: ends a card that can be closed, with finished.
  void Close();
  // The skip button of the rewarded card: ends it with skipped.
  void Skip();

  bool initialised() const { return initialised_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

 private:
  struct Placement {
    CardKind kind;
    double loadLeft = 0;  // seconds of loading still to go
  };
  void End(AdResult result);

  Config config_;
  std::map<std::string, Placement, std::less<>> placements_;
  std::optional<Card> card_;
  FinishCallback onFinish_;
  size_t nextPromotion_ = 0;
  bool initialised_ = false;
  std::string gameId_;
  bool testMode_ = false;
};

}  // namespace sky
