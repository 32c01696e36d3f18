/*
 * Turns a held button into a launch, and the touch that follows into progress or the end of the
 * run. SetPower(true) starts a charge, OnFrame grows it through the SetPower without arguments,
 * and SetPower(false) hands the gathered force to Jump. Jump raises didJump, and the next overlap
 * clears it and pays out score, coins and a new platform. The class-wide disableJumpButton is set
 * by Jump and cleared by an overlap or by a timed sequence, whichever comes first.
 */
#include "run/player_jump_script.h"

#include <algorithm>
#include <string>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/log.h"
#include "platform/ui/slider.h"
#include "progress/game_over_manager.h"
#include "progress/score_manager.h"
#include "run/coin.h"
#include "run/game_manager.h"
#include "run/run_feedback.h"
#include "run/run_recorder.h"

namespace sky {

namespace {
const Registration<PlayerJumpScript> kPlayerJumpScriptRegistration("PlayerJumpScript");
}

void PlayerJumpScript::Describe(Binder<PlayerJumpScript>& b) {
  b.Field("myBody", &PlayerJumpScript::myBody)
      .Field("anim", &PlayerJumpScript::anim)
      .Field("forceX", &PlayerJumpScript::forceX)
      .Field("forceY", &PlayerJumpScript::forceY)
      .Field("tresholdX", &PlayerJumpScript::tresholdX)
      .Field("tresholdY", &PlayerJumpScript::tresholdY)
      .Field("setPower", &PlayerJumpScript::setPower)
      .Field("didJump", &PlayerJumpScript::didJump)
      .Field("powerBar", &PlayerJumpScript::powerBar)
      .Field("powerBarTreshold", &PlayerJumpScript::powerBarTreshold)
      .Field("powerBarValue", &PlayerJumpScript::powerBarValue)
      .Field("audioClip", &PlayerJumpScript::audioClip)
      .ClassField("disableJumpButton", &disableJumpButton)
      .Operation("MakeInstance", &PlayerJumpScript::MakeInstance)
      .Operation("Initialize", &PlayerJumpScript::Initialize)
      .Operation("SetPower", static_cast<void (PlayerJumpScript::*)()>(&PlayerJumpScript::SetPower))
      .Operation("Jump", &PlayerJumpScript::Jump);
}

void PlayerJumpScript::OnCreate() {
  MakeInstance();
  Initialize();
}

void PlayerJumpScript::OnFrame() { SetPower(); }

// A second player does not take over the slot while the first is live.
void PlayerJumpScript::MakeInstance() {
  if (!instance.Live()) instance = Ref<PlayerJumpScript>(this);
}

void PlayerJumpScript::Initialize() {
  Object* bar = engine().Find("Power Bar");
  powerBar = bar ? bar->GetComponent<Slider>() : nullptr;
  if (!powerBar) engine().log().Write("PlayerJumpScript: no \"Power Bar\" slider in the scene");
  myBody = GetComponent<RigidBody2D>();
  anim = GetComponent<Animator>();
  if (Slider* s = powerBar.Get()) {
    s->minValue = 0;
    s->maxValue = 10;
    s->SetValue(powerBarValue);
  }
}

// Each axis is clamped after the step, to a minimum as well as a maximum, so a single step of
// charging already yields at least kMinForceX and kMinForceY.
Vec2 PlayerJumpScript::ChargeStep(Vec2 force, Vec2 rate, float dt) {
  return {std::clamp(force.x + rate.x * dt, kMinForceX, kMaxForceX),
          std::clamp(force.y + rate.y * dt, kMinForceY, kMaxForceY)};
}

void PlayerJumpScript::SetPower() {
  if (!setPower) return;
  const float dt = engine().time().dt();
  const Vec2 force = ChargeStep({forceX, forceY}, {tresholdX, tresholdY}, dt);
  forceX = force.x;
  forceY = force.y;
  // The bar adds up at its own rate beside the force and does not feed the jump; only forceX and
  // forceY do.
  powerBarValue += powerBarTreshold * dt;
  if (Slider* s = powerBar.Get()) s->SetValue(powerBarValue);
}

// The input is noted before it acts, so the record has the release ahead of the jump it causes.
// The re-enable wait starts on a press as well as on a release.
void PlayerJumpScript::SetPower(bool power) {
  RunRecorder::Noted(engine(), power ? RunInput::Kind::kPress : RunInput::Kind::kRelease);
  setPower = power;
  if (!power) Jump();
  StartReenable();
}

void PlayerJumpScript::CancelCharge() {
  // Only a charge in progress makes this change anything worth replaying.
  if (setPower) RunRecorder::Noted(engine(), RunInput::Kind::kCancel);
  // didJump and disableJumpButton keep their values, since no jump took place.
  setPower = false;
  forceX = 0;
  forceY = 0;
  powerBarValue = 0;
  if (Slider* s = powerBar.Get()) s->SetValue(0);
}

void PlayerJumpScript::Jump() {
  // The force must be read before it is zeroed below, or the launch would have no speed. Zeroing
  // it makes the next charge start afresh.
  if (RigidBody2D* body = myBody.Get()) body->SetVelocity({forceX, forceY});
  forceX = 0;
  forceY = 0;
  disableJumpButton = true;
  didJump = true;
  if (Animator* a = anim.Get()) a->SetBool("Jump", true);
  PlaySound(0);
  powerBarValue = 0;
  if (Slider* s = powerBar.Get()) s->SetValue(0);
}

// Jump plays clip 0 and a coin plays clip 1. A missing source or an index outside audioClip costs
// a log line, and the caller carries on.
void PlayerJumpScript::PlaySound(int clip) {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source || clip < 0 || static_cast<size_t>(clip) >= audioClip.size()) {
    engine().log().Write("PlayerJumpScript: no sound " + std::to_string(clip) + " on '" + object().name() + "'");
    return;
  }
  source->SetClip(audioClip[static_cast<size_t>(clip)]);
  source->Play();
}

// Opens the button after the wait even if nothing was touched, so a jump that meets no collider
// cannot leave it shut.
Routine PlayerJumpScript::activateJumpButton() {
  co_await WaitSeconds{kReenableSeconds};
  disableJumpButton = false;
}

void PlayerJumpScript::StartReenable() { StartSequence(activateJumpButton(), "activateJumpButton"); }

void PlayerJumpScript::OnOverlapBegin(Collider& other) {
  // A character already on its way out touches nothing more (two deadly areas in one step
  // would otherwise end the run twice).
  if (object().pendingDestroy()) return;
  // An overlap opens the button whether or not a jump came before it; the rewards below need
  // didJump.
  disableJumpButton = false;
  StartReenable();
  Object& hit = other.object();
  if (didJump) {
    // Cleared at once so that one jump pays once: touching a coin and then a platform in the same
    // flight scores for the coin alone.
    didJump = false;
    if (Animator* a = anim.Get()) a->SetBool("Jump", false);
    if (hit.CompareTag("Platform")) {
      if (RunFeedback::instance.Live()) RunFeedback::instance->Landed(transform().position() - Vec3{0, 0.5f, 0});
      if (GameManager::instance.Live()) GameManager::instance->CreateNewPlatformAndLerp(hit.transform().position().x);
      if (ScoreManager::instance.Live()) ScoreManager::instance->IncrementScore();
    }
    if (hit.CompareTag("Coin")) {
      PlaySound(1);
      if (RunFeedback::instance.Live()) {
        RunFeedback::instance->Landed(transform().position() - Vec3{0, 0.5f, 0}, false);
        RunFeedback::instance->CoinTaken(hit.transform().position());
      }
      // The position is copied before the coin is destroyed, because the new platform is placed
      // from it afterwards.
      const float x = hit.transform().position().x;
      engine().Destroy(hit);
      engine().log().Write("coin picked up");
      coin::pickups = coin::pickups + 1;
      if (GameManager::instance.Live()) GameManager::instance->CreateNewPlatformAndLerp(x);
      if (ScoreManager::instance.Live()) {
        ScoreManager::instance->IncrementScore();
        ScoreManager::instance->IncrementCoins();
      }
    }
  }
  // Tested outside the didJump block, so a character that has not jumped dies here too.
  if (hit.CompareTag("Dead")) {
    if (RunFeedback::instance.Live()) RunFeedback::instance->Died(object());
    if (GameOverManager::instance.Live()) {
      GameManager::gameOver = true;
      engine().log().Write(GameManager::gameOver ? "true" : "false");
      GameOverManager::instance->GameOverShowPanel();
    }
    // The recorder hears of the end before the character is destroyed.
    RunRecorder::RunEnds(engine());
    engine().Destroy(object());
    for (Object* platformObject : engine().FindAllWithTag("Platform")) engine().Destroy(*platformObject);
  }
}

}  // namespace sky
