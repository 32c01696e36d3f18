// FirstRunHint: until the player's first scoring landing ever, a looping "hold… release!"
// lesson over the jump button: a finger presses, a small bar fills into the band of charges
// that land on the platform ahead, the finger lets go. The band is worked out from the jump
// rules and where that platform is; the course is not touched. The first scoring landing fades
// the hint out and records it under "JumpHintDone", so it never comes back.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

class Image;
class Object;
class PanelGroup;
class Text;
class UiRect;

class FirstRunHint : public Component {
 public:
  static constexpr const char* kKey = "JumpHintDone";

  Ref<PanelGroup> hint;   // the whole hint, faded as one
  Ref<Object> hand;       // moves down to press
  Ref<Image> fill;        // the small bar's fill
  Ref<UiRect> band;       // the part of the small bar that lands
  Ref<UiRect> barBand;    // the same part marked on the real power bar
  Ref<Text> caption;
  float loopSeconds = 2.6f;
  float fadeSeconds = 0.4f;

  void OnCreate() override;
  void OnFrame() override;

  // The share of a full bar (0 … 1) from which a release lands on the platform ahead, and up
  // to which; false when no charge does (or there is nothing to jump to).
  bool LandingBand(float& from, float& to) const;
  bool showing() const { return showing_; }

  static void Describe(Binder<FirstRunHint>& b) {
    b.Field("hint", &FirstRunHint::hint)
        .Field("hand", &FirstRunHint::hand)
        .Field("fill", &FirstRunHint::fill)
        .Field("band", &FirstRunHint::band)
        .Field("barBand", &FirstRunHint::barBand)
        .Field("caption", &FirstRunHint::caption)
        .Field("loopSeconds", &FirstRunHint::loopSeconds)
        .Field("fadeSeconds", &FirstRunHint::fadeSeconds);
  }

 private:
  void Hide();
  void Animate(float dt);

  bool showing_ = false;
  bool fading_ = false;
  float clock_ = 0;
  float bandFrom_ = 0.4f, bandTo_ = 0.6f;
  float handRestY_ = 0;
  Ref<UiRect> handRect_;  // the hand's rectangle, found once
  Vec3 bandAt_{1e9f, 1e9f, 0};  // where the character was when the band was worked out
};

}  // namespace sky
