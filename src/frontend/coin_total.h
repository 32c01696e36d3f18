// CoinTotal: the coin balance on a menu. It follows the stored balance, so a payout made on
// the same screen (the reward chest) shows at once: a few coins fly from where they were paid
// into the total, which counts up as they land.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace sky {

class CoinTotal : public Component {
 public:
  Ref<Text> label;                // shows the balance
  Ref<UiRect> target;             // where the flying coins land
  Ref<UiRect> source;             // where they start (the chest)
  std::vector<Ref<UiRect>> coins;  // the flying coins, siblings of `source` and `target`
  float flightSeconds = 0.6f;     // each coin's flight
  float staggerSeconds = 0.07f;   // between one coin's start and the next

  void OnBegin() override;
  void OnFrame() override;

  int32_t shown() const { return shown_; }
  bool flying() const { return elapsed_ >= 0; }

  static void Describe(Binder<CoinTotal>& b) {
    b.Field("label", &CoinTotal::label)
        .Field("target", &CoinTotal::target)
        .Field("source", &CoinTotal::source)
        .Field("coins", &CoinTotal::coins)
        .Field("flightSeconds", &CoinTotal::flightSeconds)
        .Field("staggerSeconds", &CoinTotal::staggerSeconds);
  }

 private:
  int32_t Stored() const;
  void Show(int32_t value);
  void Place(size_t coin, float t);

  int32_t shown_ = 0;
  int32_t from_ = 0, to_ = 0;  // the count-up of the current burst
  float elapsed_ = -1;         // seconds into the burst; below 0: none
};

}  // namespace sky
