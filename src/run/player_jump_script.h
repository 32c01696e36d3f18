// PlayerJumpScript: the player's character. Holding the jump button charges the jump and the
// power bar; releasing throws the character with the charged velocity and kills the button
// until the next touch or a two-second timer. Its overlap handler decides what a touch means:
// a counted landing, a coin, or the end of the run.
#pragma once

#include <vector>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class Animator;
class RigidBody2D;
class Slider;

class PlayerJumpScript : public Component {
 public:
  static inline ClassValue<Ref<PlayerJumpScript>> instance;
  // While set the jump button does nothing. Survives scene loads on purpose.
  static inline ClassValue<bool> disableJumpButton{false};

  // Caps and floors of the charged velocity.
  static constexpr float kMaxForceX = 6.5f;
  static constexpr float kMaxForceY = 13.5f;
  static constexpr float kMinForceX = 3.0f;
  static constexpr float kMinForceY = 4.0f;
  static constexpr float kReenableSeconds = 2.0f;

  // The charged velocity after one charging step of `dt` seconds at `rate` per second. The
  // game charges with it and the autoplay bot plans with it, so the two cannot drift apart.
  static Vec2 ChargeStep(Vec2 force, Vec2 rate, float dt);

  Ref<RigidBody2D> myBody;
  Ref<Animator> anim;
  float forceX = 0;
  float forceY = 0;
  float tresholdX = 7;
  float tresholdY = 14;
  bool setPower = false;
  bool didJump = false;
  Ref<Slider> powerBar;
  float powerBarTreshold = 10;
  float powerBarValue = 0;
  // 0: jump sound, 1: coin sound.
  std::vector<AudioClipRef> audioClip;

  void OnCreate() override;
  void OnFrame() override;
  void OnOverlapBegin(Collider& other) override;

  void MakeInstance();
  void Initialize();
  // One charging step while the button is held.
  void SetPower();
  // The button went up (false) or down: records it, jumps on release, and starts a re-enable timer.
  void SetPower(bool power);
  // The press was called off (focus lost, touch cancelled): the charge goes, with no jump.
  void CancelCharge();
  void Jump();
  void PlaySound(int clip);
  // Waits two seconds, then lets the button work again.
  Routine activateJumpButton();

  static void Describe(Binder<PlayerJumpScript>& b);

 private:
  void StartReenable();
};

}  // namespace sky
