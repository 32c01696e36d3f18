// DetectDeath: a warning area that sounds when the chaser passes through it.
#pragma once

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class DetectDeath : public Component {
 public:
  AudioClipRef hurryUp;

  void OnOverlapBegin(Collider& other) override;

  static void Describe(Binder<DetectDeath>& b) { b.Field("hurryUp", &DetectDeath::hurryUp); }
};

}  // namespace sky
