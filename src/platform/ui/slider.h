// Slider: a bar showing a value between a minimum and a maximum through its fill image.
// The value is kept exactly as given (game code may push it past the maximum); what is shown
// is clamped into the range.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace sky {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  Ref<Image> fill;  // its fill follows normalizedValue()

  void SetValue(float v);
  float value() const { return value_; }
  // The value clamped into the range (the minimum when the value is not a number).
  float shownValue() const;
  // Where the shown value sits in the range, 0 … 1; 0 for an empty range.
  float normalizedValue() const;
  // Brings the fill image up to date (after minValue or maxValue were changed directly).
  void SyncFill();

  void OnEnable() override { SyncFill(); }

  static void Describe(Binder<Slider>& b) {
    b.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value_)
        .Field("fill", &Slider::fill);
  }

 private:
  float value_ = 0;
};

}  // namespace sky
