// Chest: the reward chest. Pays `reward` coins straight into the stored balance, then waits
// `msToWait` milliseconds of local clock time, shown as a countdown, before it opens again.
// The moment of the last opening is stored, so the wait runs on while the game is closed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class AudioSource;
class Button;
class Text;

class Chest : public Component {
 public:
  float msToWait = 5000;
  int32_t reward = 5;
  Ref<Text> chestTimer;
  Ref<Button> chestButton;  // interactable exactly while the chest can be opened
  AudioClipRef rewardSound;
  Ref<AudioSource> source;
  uint64_t lastChestOpen = 0;  // clock ticks of the last opening

  void OnBegin() override;
  void OnFrame() override;
  void ChestOpen();
  // True once more than msToWait whole milliseconds have passed; then the label reads
  // "Collect coins".
  bool IsChestReady();

  // "0h 02m 05s" for 125.4 seconds left.
  static std::string FormatTimeLeft(float secondsLeft);
  // The stored text as a tick count; 0 for empty or anything but plain decimal digits.
  static uint64_t ParseTicks(const std::string& text);

  static void Describe(Binder<Chest>& b);

 private:
  float SecondsLeft();
  void SetInteractable(bool on);
};

}  // namespace sky
