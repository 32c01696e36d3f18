// coin: a collectable on the course that leaves, ringing, when the character touches it.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class AudioSource;

class coin : public Component {
 public:
  // Pickups on the course since start-up, whether of a coin or of a coin platform landed on
  // (achievement payouts do not count): what the autoplay bot reports.
  static inline ClassValue<int> pickups{0};

  Ref<AudioSource> Fan;

  void OnCreate() override;
  void OnOverlapBegin(Collider& other) override;

  static void Describe(Binder<coin>& b);
};

}  // namespace sky
