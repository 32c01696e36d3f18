#include "run/first_run_hint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "progress/score_manager.h"
#include "run/course_clearance.h"
#include "run/player_jump_script.h"

namespace sky {

namespace {
const Registration<FirstRunHint> kFirstRunHintRegistration("FirstRunHint");

constexpr float kFrame = 1.0f / 60;
constexpr float kPressAt = 0.25f;  // seconds into the loop the finger is down
constexpr float kHandTravel = 34;  // reference px
}  // namespace

void FirstRunHint::OnCreate() {
  PrefStore& prefs = engine().prefs();
  showing_ = !(prefs.Has(kKey) && prefs.ReadInt(kKey) != 0);
  if (Object* h = hand.Get()) handRestY_ = h->GetComponent<UiRect>() ? h->GetComponent<UiRect>()->position.y : 0;
  if (!showing_) Hide();
}

void FirstRunHint::Hide() {
  showing_ = false;
  fading_ = false;
  if (PanelGroup* g = hint.Get()) {
    g->Hide();
    g->object().SetActive(false);
  }
  if (UiRect* b = barBand.Get()) b->object().SetActive(false);
}

void FirstRunHint::OnFrame() {
  if (!showing_) return;
  const float dt = engine().time().dt();
  // A run that ended before its first landing takes the hint with it (until the next run).
  if (!PlayerJumpScript::instance.Live()) return Hide();
  const ScoreManager* scoring = ScoreManager::instance.Get();
  if (!fading_ && scoring && scoring->score > 0) {
    fading_ = true;
    engine().prefs().WriteInt(kKey, 1);
    engine().prefs().Flush();
  }
  if (fading_) {
    PanelGroup* g = hint.Get();
    if (!g || fadeSeconds <= 0) return Hide();
    g->alpha = std::max(0.0f, g->alpha - dt / fadeSeconds);
    if (UiRect* b = barBand.Get())
      if (Image* i = b->GetComponent<Image>()) i->color.a = std::min(i->color.a, 0.45f * g->alpha);
    if (g->alpha <= 0) Hide();
    return;
  }
  // The band follows the character: it changes when it lands somewhere else or is carried, so
  // it is worked out again only when the character has moved.
  if (const PlayerJumpScript* player = PlayerJumpScript::instance.Get()) {
    const Vec3 at = player->transform().position();
    if (std::fabs(at.x - bandAt_.x) > 0.02f || std::fabs(at.y - bandAt_.y) > 0.02f) {
      bandAt_ = at;
      if (float from = 0, to = 0; LandingBand(from, to)) {
        bandFrom_ = from;
        bandTo_ = to;
      }
    }
  }
  Animate(dt);
}

void FirstRunHint::Animate(float dt) {
  clock_ = std::fmod(clock_ + dt, std::max(0.5f, loopSeconds));
  // Held from kPressAt for as long as the middle of the band needs, at the real bar's pace, so
  // a player who copies the finger's rhythm lands.
  const float target = (bandFrom_ + bandTo_) / 2;
  const PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  const float perSecond = player && player->powerBarTreshold > 0 ? player->powerBarTreshold / 10 : 1.0f;
  const float hold = target / perSecond;
  const bool down = clock_ >= kPressAt && clock_ < kPressAt + hold;
  const float charged = clock_ < kPressAt ? 0 : std::min(target, (clock_ - kPressAt) * perSecond);
  const bool released = clock_ >= kPressAt + hold;
  if (Image* f = fill.Get()) f->fill = released ? target : charged;
  if (Object* h = hand.Get()) {
    // Kept between frames: components are only ever added after the first, so the first
    // rectangle stays the first while it lives.
    if (UiRect* kept = handRect_.Get(); !kept || &kept->object() != h) handRect_ = h->GetComponent<UiRect>();
    if (UiRect* r = handRect_.Get()) r->position.y = handRestY_ - (down ? kHandTravel : 0);
  }
  if (Text* t = caption.Get()) {
    const char* words = released ? "release!" : "hold\u2026";
    if (t->text != words) t->text = words;
  }
  for (UiRect* b : {band.Get(), barBand.Get()}) {
    if (!b) continue;
    b->anchorMin = {bandFrom_, 0};
    b->anchorMax = {bandTo_, 1};
  }
}

bool FirstRunHint::LandingBand(float& from, float& to) const {
  const PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  if (!player) return false;
  CourseBox me;
  if (!SolidBox(player->object(), me)) return false;
  // The platform ahead: the nearest one whose top starts right of the character.
  CourseBox next{};
  bool found = false;
  for (Object* o : engine().FindAllWithTag("Platform")) {
    CourseBox b;
    if (!SolidBox(*o, b) || b.xMin <= me.xMax) continue;
    if (!found || b.xMin < next.xMin) {
      next = b;
      found = true;
    }
  }
  if (!found) return false;
  const PhysicsWorld* physics = engine().FindSystem<PhysicsWorld>();
  const RigidBody2D* body = player->myBody.Get();
  const float g = (physics ? physics->settings().gravity.y : -9.81f) * (body ? body->gravityScale : 1.0f);
  if (!(g < 0)) return false;
  // Charge frame by frame with the jump script's own step, and fly each release to the
  // platform's top.
  Vec2 force{0, 0};
  bool any = false;
  const float cx = (me.xMin + me.xMax) / 2, feet = me.yMin, rise = next.yMax - feet;
  for (int frame = 1; frame <= 60; ++frame) {
    force = PlayerJumpScript::ChargeStep(force, {player->tresholdX, player->tresholdY}, kFrame);
    const float fx = force.x, fy = force.y;
    // Coming down through the top: the later root of feet + fy t + g t²/2 = top.
    const float disc = fy * fy + 2 * g * rise;
    if (disc < 0) continue;
    const float t = (-fy - std::sqrt(disc)) / g;
    const float x = cx + fx * t;
    if (x < next.xMin + 0.1f || x > next.xMax - 0.1f) continue;
    const float share = frame * kFrame * player->powerBarTreshold / 10;
    if (!any) from = share;
    to = share;
    any = true;
  }
  return any;
}

}  // namespace sky
