/*
 * Drives a property of an object from elapsed game time. Play rewinds and applies the starting
 * value, OnFrame turns elapsed time into progress, and Apply eases it, interpolates and writes the
 * result. Pop and Move reuse a Tween already on the object, so either one overwrites the settings
 * and progress of whatever it was playing.
 */
#include "platform/fx/tween.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sky {

namespace {
const Registration<Tween> kTweenRegistration("Tween");

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

Tween& On(Object& object) {
  if (Tween* t = object.GetComponent<Tween>()) return *t;
  return object.engine().AddComponent<Tween>(object);
}
}  // namespace

float Tween::Ease(const std::string& name, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (name == "outQuad") return 1 - (1 - t) * (1 - t);
  if (name == "inQuad") return t * t;
  if (name == "outBack") {
    const float c = 1.70158f, u = t - 1;
    // Overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.088.
    return 1 + (c + 1) * u * u * u + c * u * u;
  }
  return t;
}

void Tween::OnBegin() {
  if (playOnBegin) Play();
}

void Tween::Play() {
  elapsed_ = 0;
  playing_ = true;
  // Shows the starting value at once, even while the delay is still to run.
  Apply(0);
}

void Tween::Stop() { playing_ = false; }

void Tween::OnFrame() {
  if (!playing_) return;
  elapsed_ += engine().time().dt();
  const float run = elapsed_ - delay;
  if (run < 0) return;
  // A duration of zero or less finishes on the first frame past the delay; the cap makes the last
  // step land on t = 1 however long the frame was.
  const float t = duration > 0 ? std::min(1.0f, run / duration) : 1.0f;
  Apply(t);
  if (t >= 1) playing_ = false;
}

void Tween::Apply(float t) {
  // A yoyo reaches `to` half way and is back at `from` at the end.
  const float shaped = yoyo ? Ease(ease, t < 0.5f ? t * 2 : (1 - t) * 2) : Ease(ease, t);
  const Vec3 v = Lerp(from, to, shaped);
  if (property == "scale") {
    transform().SetLocalScale(v);
  } else if (property == "position") {
    transform().SetPosition(v);
  } else if (property == "alpha") {
    // Opacity uses only x of the interpolated vector, and goes to each of these three components
    // the object has.
    if (auto* s = GetComponent<SpriteRenderer>()) s->color.a = v.x;
    if (auto* i = GetComponent<Image>()) i->color.a = v.x;
    if (auto* x = GetComponent<Text>()) x->color.a = v.x;
  }
}

Tween& Tween::Pop(Object& object, float peak, float seconds) {
  Tween& t = On(object);
  t.property = "scale";
  t.from = {1, 1, 1};
  t.to = {peak, peak, 1};
  t.duration = seconds;
  t.delay = 0;
  t.ease = "outQuad";
  t.yoyo = true;
  t.Play();
  return t;
}

Tween& Tween::Move(Object& object, Vec3 start, Vec3 end, float seconds, const char* ease) {
  Tween& t = On(object);
  t.property = "position";
  t.from = start;
  t.to = end;
  t.duration = seconds;
  t.delay = 0;
  t.ease = ease;
  t.yoyo = false;
  t.Play();
  return t;
}

}  // namespace sky
