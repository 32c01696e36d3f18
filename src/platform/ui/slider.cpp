/*
 * Keeps the value unclamped and derives from it the clamped value and the 0 … 1 fraction that
 * SyncFill writes into the fill image.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
const Registration<Slider> kSliderRegistration("Slider");
}

void Slider::SetValue(float v) {
  value_ = v;
  SyncFill();
}

float Slider::shownValue() const {
  // Ordering the bounds lets a reversed range work: from 10 to 0, a value of 4 gives (4 - 10) /
  // -10 = 0.6.
  const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  if (std::isnan(value_)) return minValue;
  return std::clamp(value_, lo, hi);
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  if (!(std::fabs(span) > 0) || !std::isfinite(span)) return 0;
  return Clamp01((shownValue() - minValue) / span);
}

void Slider::SyncFill() {
  if (Image* image = fill.Get()) image->fill = normalizedValue();
}

}  // namespace sky
