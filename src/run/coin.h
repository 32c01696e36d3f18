// coin: a collectable on the course that leaves, ringing, when the character touches it.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class AudioSource;

class coin : public Component {
 public:
  Ref<AudioSource> Fan;

  void OnCreate() override;
  void OnOverlapBegin(Collider& other) override;

  static void Describe(Binder<coin>& b);
};

}  // namespace sky
