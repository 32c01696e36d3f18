// ChaserWarning: from about `leadSeconds` before the chaser can reach the character, a pulsing
// warning at the left edge with the distance left, and the hurry sound as it comes on. The
// time counts the chaser's remaining wait and its run to the character at its speed.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class DeathController;
class PanelGroup;
class Text;

class ChaserWarning : public Component {
 public:
  Ref<PanelGroup> warning;
  Ref<Text> distanceText;
  float leadSeconds = 5;
  float pulsesPerSecond = 1.6f;

  void OnCreate() override;
  void OnFrame() override;

  // Seconds until the chaser can reach the character; a large number without either.
  float SecondsToReach() const;
  bool warning_on() const { return on_; }

  static void Describe(Binder<ChaserWarning>& b) {
    b.Field("warning", &ChaserWarning::warning)
        .Field("distanceText", &ChaserWarning::distanceText)
        .Field("leadSeconds", &ChaserWarning::leadSeconds)
        .Field("pulsesPerSecond", &ChaserWarning::pulsesPerSecond);
  }

 private:
  void Switch(bool on);

  Ref<DeathController> chaser_;
  bool on_ = false;
  float clock_ = 0;
};

}  // namespace sky
