#include "frontend/coin_total.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"

namespace sky {

namespace {

const Registration<CoinTotal> kCoinTotalRegistration("CoinTotal");

void SetVisible(UiRect& r, bool on) {
  if (auto* image = r.object().GetComponent<Image>()) image->enabled = on;
}

}  // namespace

int32_t CoinTotal::Stored() const { return engine().prefs().ReadInt("Coins", 0); }

void CoinTotal::Show(int32_t value) {
  shown_ = value;
  if (label) label->text = std::to_string(value);
}

void CoinTotal::OnBegin() {
  for (const Ref<UiRect>& c : coins)
    if (c) SetVisible(*c, false);
  elapsed_ = -1;
  Show(Stored());
}

// A coin `t` of the way along its flight: an arc from the source up and over to the target.
void CoinTotal::Place(size_t coin, float t) {
  UiRect& c = *coins[coin];
  const bool on = t > 0 && t < 1;
  SetVisible(c, on);
  if (!on || !source || !target) return;
  const float e = t * t * (3 - 2 * t);
  const Vec2 a = source->position, b = target->position;
  // Fanned out sideways and lifted mid-flight, so the coins read as a burst, not a queue.
  const float lift = std::sin(t * std::numbers::pi_v<float>);
  const float spread = (static_cast<float>(coin) - static_cast<float>(coins.size() - 1) / 2) * 90;
  c.position = {a.x + (b.x - a.x) * e + spread * lift, a.y + (b.y - a.y) * e + 160 * lift};
}

void CoinTotal::OnFrame() {
  const int32_t stored = Stored();
  if (elapsed_ < 0) {
    if (stored == shown_) return;
    // Spending (or a balance changed elsewhere) just shows; only a rise flies in.
    if (stored < shown_ || coins.empty() || !source || !target) {
      Show(stored);
      return;
    }
    from_ = shown_;
    to_ = stored;
    elapsed_ = 0;
  } else {
    elapsed_ += engine().time().dt();
    to_ = std::max(to_, stored);
  }
  const size_t n = coins.size();
  size_t landed = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = (elapsed_ - i * staggerSeconds) / std::max(flightSeconds, 0.01f);
    if (coins[i]) Place(i, t);
    landed += t >= 1;
  }
  Show(from_ + static_cast<int32_t>((static_cast<int64_t>(to_) - from_) * static_cast<int64_t>(landed) / static_cast<int64_t>(n)));
  if (landed == n) {
    elapsed_ = -1;
    Show(to_);
  }
}

}  // namespace sky
