/*
 * Answers run events with sound and movement. Landed, CoinTaken and Died start effects; OnFrame
 * then carries the lasting ones forward and polls the player for the charge. Coins in flight and
 * tumbling bodies are separate objects held in lists until they are destroyed. The freeze and the
 * shake are countdowns in real time, while coins and bodies move in game time and so hold still
 * when it stops.
 */
#include "run/run_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/fx/particle_emitter.h"
#include "platform/fx/tween.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_layout.h"
#include "run/player_jump_script.h"

namespace sky {

namespace {
const Registration<RunFeedback> kRunFeedbackRegistration("RunFeedback");

constexpr float kPop = 1.3f;
constexpr float kPopSeconds = 0.15f;
constexpr float kPressedButton = 0.9f;
constexpr float kTumbleGravity = 22;

void PlayOnce(AudioSource* source, const AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}
}  // namespace

void RunFeedback::OnCreate() {
  // The first live component keeps the place; a later one does not replace it.
  if (!instance.Live()) instance = Ref<RunFeedback>(this);
}

void RunFeedback::OnFrame() {
  const float dt = engine().time().dt();
  const float realDt = engine().time().realDt();
  // Counted in real time because the freeze itself pauses the game, and game time could not be
  // relied on to end it.
  if (freezeLeft_ > 0) {
    freezeLeft_ -= realDt;
    if (freezeLeft_ <= 0) engine().time().SetPaused(false);
  }
  Shake(realDt);
  FollowCharge();
  FlyCoins(dt);
  TumbleOn(dt);
}

// --- Charge ------------------------------------------------------------------------------------

void RunFeedback::FollowCharge() {
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  const bool charging = player && player->setPower;
  // Tone and button react only to a change, so the tone is started once per charge and not again
  // every frame.
  if (charging != charging_) {
    charging_ = charging;
    if (AudioSource* tone = chargeVoice.Get()) charging ? tone->Play() : tone->Stop();
    if (Object* b = buttonPicture.Get()) {
      const float s = charging ? kPressedButton : 1.0f;
      b->transform().SetLocalScale({s, s, 1});
    }
    if (!charging) Squash(0);
  }
  if (charging) Squash(std::clamp(player->powerBarValue / 10.0f, 0.0f, 1.0f));
}

// The picture shrinks in height and spreads a little, its feet staying where they were.
void RunFeedback::Squash(float amount) {
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  SpriteRenderer* sprite = player ? player->GetComponent<SpriteRenderer>() : nullptr;
  // The rest size is read once, when a new sprite appears. Reading it each frame would take the
  // squashed size as the rest size and shrink the picture further every time.
  if (sprite != squashed_.Get()) {
    squashed_ = sprite;
    if (sprite) restSize_ = sprite->size;
  }
  if (!sprite) return;
  // With crouch at 0.85 and half a charge, the height is 0.925 of rest and the width 1.0375. The
  // offset then lowers the centre by 0.0375 of the rest height, half of what was lost, which keeps
  // the bottom edge in place.
  const float h = 1 - (1 - crouch) * amount;
  const float w = 1 + (1 - crouch) * 0.5f * amount;
  sprite->size = {restSize_.x * w, restSize_.y * h};
  sprite->offset = {0, -restSize_.y * (1 - h) / 2};
}

// --- Landing and coins ---------------------------------------------------------------------------

void RunFeedback::Landed(Vec3 feet, bool withSound) {
  if (withSound) PlayOnce(GetComponent<AudioSource>(), landSound);
  if (ParticleEmitter* d = dust.Get()) d->Emit(d->count, feet);
  if (Object* label = scoreLabel.Get()) Tween::Pop(*label, kPop, kPopSeconds);
}

void RunFeedback::CoinTaken(Vec3 at) {
  if (ParticleEmitter* s = sparkle.Get()) s->Emit(s->count, at);
  Object& flying = engine().CreateObject("Coin Flight");
  auto& picture = engine().AddComponent<SpriteRenderer>(flying);
  picture.sprite.name = "coin";
  picture.size = {0.6f, 0.6f};
  picture.order = 40;
  flying.transform().SetPosition(at);
  // Stored relative to the camera, so the flight looks the same on screen while the camera moves.
  flights_.push_back({Ref<Object>(&flying), at - CameraPosition(), 0});
}

Vec3 RunFeedback::CameraPosition() const {
  const Camera* camera = Camera::Main(engine());
  return camera ? camera->transform().position() : Vec3{};
}

Vec3 RunFeedback::CoinTargetWorld() const {
  const Camera* camera = Camera::Main(engine());
  const Object* target = coinTarget.Get();
  // Without a camera or a target the coin flies to the camera's own position, the middle of the
  // view.
  if (!camera || !target) return CameraPosition();
  const ScreenRect r = UiLayout::RectOf(*target);
  const Screen& screen = const_cast<Engine&>(engine()).screen();
  return camera->ScreenToWorld({r.x + r.w / 2, r.y + r.h / 2}, screen.width(), screen.height());
}

void RunFeedback::FlyCoins(float dt) {
  if (flights_.empty() || !(dt > 0)) return;
  const Vec3 camera = CameraPosition();
  // Worked out anew each frame, since the counter's place in the world moves with the camera.
  const Vec3 end = CoinTargetWorld() - camera;
  for (Flight& f : flights_) {
    Object* o = f.object.Get();
    if (!o) continue;
    // The floor of 0.01 avoids dividing by a zero duration, and the cap at 1 makes the last frame
    // land exactly on the target.
    f.t = std::min(1.0f, f.t + dt / std::max(0.01f, coinFlightSeconds));
    const float e = Tween::Ease("inQuad", f.t);
    // A little arc up before it heads for the counter.
    const float lift = std::sin(f.t * 3.14159265f) * 0.8f;
    // The lift is zero at both ends of the flight and 0.8 at its middle, so it changes neither the
    // start nor the arrival.
    const Vec3 rel{f.start.x + (end.x - f.start.x) * e, f.start.y + (end.y - f.start.y) * e + lift, 0};
    o->transform().SetPosition(camera + rel);
    const float s = 1 - 0.45f * f.t;
    o->transform().SetLocalScale({s, s, 1});
    if (f.t >= 1) {
      engine().Destroy(*o);
      if (Object* label = coinLabel.Get()) Tween::Pop(*label, kPop, kPopSeconds);
    }
  }
  // Removed after the loop because erasing inside it would upset the iteration. This also drops
  // coins whose object went away by other means.
  std::erase_if(flights_, [](const Flight& f) { return !f.object.Get() || f.object->pendingDestroy(); });
}

// --- Death -------------------------------------------------------------------------------------

void RunFeedback::Died(const Object& character) {
  PlayOnce(GetComponent<AudioSource>(), impactSound);
  Squash(0);
  if (AudioSource* tone = chargeVoice.Get()) tone->Stop();
  if (const auto* picture = character.GetComponent<SpriteRenderer>()) {
    Object& body = engine().CreateObject("Tumbling Character");
    auto& copy = engine().AddComponent<SpriteRenderer>(body);
    copy.sprite = picture->sprite;
    // restSize_ starts as {1, 1}, so it is used only once squashed_ shows that a sprite was really
    // measured. Otherwise the picture's current size has to do.
    copy.size = restSize_.x > 0 && squashed_ ? restSize_ : picture->size;
    copy.order = picture->order;
    body.transform().SetPosition(character.transform().position());
    // Thrown up and to the left: at 7.5 up against a gravity of 22 it rises for about a third of a
    // second, then falls.
    tumbles_.push_back({Ref<Object>(&body), {-1.6f, 7.5f}, 0});
  }
  // No freeze starts in a game that is already paused, because the end of the freeze would lift
  // that pause too.
  if (freezeSeconds > 0 && !engine().time().paused()) {
    freezeLeft_ = freezeSeconds;
    engine().time().SetPaused(true);
  }
  // The base height is taken only when no shake is running; taken during one, a wobbled height
  // would become the new base and the camera would stay off its place.
  if (const Camera* camera = Camera::Main(engine()); camera && shakeLeft_ <= 0) {
    shakeBaseY_ = camera->transform().position().y;
    shakeLeft_ = shakeSeconds;
  }
}

void RunFeedback::Shake(float realDt) {
  if (shakeLeft_ <= 0) return;
  Camera* camera = Camera::Main(engine());
  if (!camera) {
    shakeLeft_ = 0;
    return;
  }
  shakeLeft_ = std::max(0.0f, shakeLeft_ - realDt);
  const Vec3 p = camera->transform().position();
  const float fade = shakeSeconds > 0 ? shakeLeft_ / shakeSeconds : 0;
  // Both the sine and the fade reach zero with the time left, so the last step puts the camera
  // back exactly on its base height. Only the height is set from the base; x and z keep their
  // current values.
  const float wobble = std::sin(shakeLeft_ * 90) * shakeSize * fade;
  camera->transform().SetPosition({p.x, shakeBaseY_ + wobble, p.z});
}

void RunFeedback::TumbleOn(float dt) {
  if (tumbles_.empty() || !(dt > 0)) return;
  const float bottom = CameraPosition().y - 14;
  for (Tumble& t : tumbles_) {
    Object* o = t.object.Get();
    if (!o) continue;
    t.velocity.y -= kTumbleGravity * dt;
    const Vec3 p = o->transform().position();
    o->transform().SetPosition({p.x + t.velocity.x * dt, p.y + t.velocity.y * dt, p.z});
    // Turning over, a quarter turn at a time: the picture flips as it spins.
    t.flip += dt;
    // Each quarter lasts 0.09 s: at 0.2 s the quarter is 2, so both axes are flipped, which looks
    // like half a turn. The cycle repeats every 0.36 s.
    const int quarter = static_cast<int>(t.flip / 0.09f) % 4;
    const float sx = quarter == 1 || quarter == 2 ? -1.0f : 1.0f;
    const float sy = quarter >= 2 ? -1.0f : 1.0f;
    o->transform().SetLocalScale({sx, sy, 1});
    if (p.y < bottom) engine().Destroy(*o);
  }
  std::erase_if(tumbles_, [](const Tumble& t) { return !t.object.Get() || t.object->pendingDestroy(); });
}

}  // namespace sky
