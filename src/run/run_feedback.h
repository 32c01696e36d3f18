// RunFeedback: how a run answers the player. The character's contact rule tells it of each
// landing, coin and death; it watches the charge itself. It only draws and sounds: no rule of
// the run reads anything it does.
//   charge   the character crouches as the bar fills, a rising tone plays, the button sinks;
//   landing  the land sound, a puff of dust at the feet, the jumps number pops;
//   coin     a sparkle, the coin flies to the coin counter, which pops when it arrives;
//   death    the impact sound, a short freeze, the screen shakes, the character tumbles away.
#pragma once

#include <vector>

#include "platform/audio/audio_clip_ref.h"
#include "platform/audio/audio_source.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/fx/particle_emitter.h"

namespace sky {

class Object;
class SpriteRenderer;

class RunFeedback : public Component {
 public:
  static inline ClassValue<Ref<RunFeedback>> instance;

  Ref<ParticleEmitter> dust;
  Ref<ParticleEmitter> sparkle;
  Ref<Object> scoreLabel;   // pops on each landing
  Ref<Object> coinLabel;    // pops when a flying coin arrives
  Ref<Object> coinTarget;   // where coins fly to (the counter's icon)
  Ref<Object> buttonPicture;  // sinks while the button is held
  AudioClipRef landSound;
  Ref<AudioSource> chargeVoice;  // holds the rising tone; a voice of its own so it can be cut
  AudioClipRef impactSound;
  float crouch = 0.85f;      // the character's height at a full charge
  float freezeSeconds = 0.08f;
  float shakeSeconds = 0.35f;
  float shakeSize = 0.18f;   // world units
  float coinFlightSeconds = 0.45f;

  void OnCreate() override;
  void OnFrame() override;

  // A coin landing brings its own voice, so it lands without the land sound.
  void Landed(Vec3 feet, bool withSound = true);
  void CoinTaken(Vec3 at);
  void Died(const Object& character);

  bool freezing() const { return freezeLeft_ > 0; }

  static void Describe(Binder<RunFeedback>& b) {
    b.Field("dust", &RunFeedback::dust)
        .Field("sparkle", &RunFeedback::sparkle)
        .Field("scoreLabel", &RunFeedback::scoreLabel)
        .Field("coinLabel", &RunFeedback::coinLabel)
        .Field("coinTarget", &RunFeedback::coinTarget)
        .Field("buttonPicture", &RunFeedback::buttonPicture)
        .Field("landSound", &RunFeedback::landSound)
        .Field("chargeVoice", &RunFeedback::chargeVoice)
        .Field("impactSound", &RunFeedback::impactSound)
        .Field("crouch", &RunFeedback::crouch)
        .Field("freezeSeconds", &RunFeedback::freezeSeconds)
        .Field("shakeSeconds", &RunFeedback::shakeSeconds)
        .Field("shakeSize", &RunFeedback::shakeSize)
        .Field("coinFlightSeconds", &RunFeedback::coinFlightSeconds);
  }

 private:
  struct Flight {
    Ref<Object> object;
    Vec3 start;  // relative to the camera, which moves on meanwhile
    float t = 0;
  };
  struct Tumble {
    Ref<Object> object;
    Vec2 velocity;
    float flip = 0;
  };

  void FollowCharge();
  void Squash(float amount);
  void FlyCoins(float dt);
  void Shake(float realDt);
  void TumbleOn(float dt);
  Vec3 CoinTargetWorld() const;
  Vec3 CameraPosition() const;

  Ref<SpriteRenderer> squashed_;
  Vec2 restSize_{1, 1};
  bool charging_ = false;
  float freezeLeft_ = 0;
  float shakeLeft_ = 0;
  float shakeBaseY_ = 0;
  std::vector<Flight> flights_;
  std::vector<Tumble> tumbles_;
};

}  // namespace sky
