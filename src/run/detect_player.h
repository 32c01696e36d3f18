// DetectPlayer: an area that plays a sound when the character enters it.
#pragma once

#include <vector>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class DetectPlayer : public Component {
 public:
  // Only the first entry is played.
  std::vector<AudioClipRef> audioClip;

  void OnOverlapBegin(Collider& other) override;
  void PlaySound(int clip);

  static void Describe(Binder<DetectPlayer>& b) { b.Field("audioClip", &DetectPlayer::audioClip); }
};

}  // namespace sky
