// Tween: eases one property of its object from one value to another over game time: the
// transform's scale or position, or the opacity of the object's sprite, image or text. With
// `yoyo` it goes there and back in `duration` (a pop). It runs on game time, so a paused game
// holds it. Game code starts one with the helpers below; content can set one up and Play it.
#pragma once

#include <string>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

class Object;

class Tween : public Component {
 public:
  std::string property = "scale";  // "scale", "position", "alpha"
  Vec3 from{1, 1, 1};
  Vec3 to{1, 1, 1};
  float duration = 0.15f;
  float delay = 0;
  std::string ease = "outQuad";  // "linear", "outQuad", "inQuad", "outBack"
  bool yoyo = false;
  bool playOnBegin = false;

  void OnBegin() override;
  void OnFrame() override;

  void Play();
  void Stop();
  bool playing() const { return playing_; }

  // The easing curve by name, for t in 0 … 1 (unknown names are linear).
  static float Ease(const std::string& name, float t);

  // The object's Tween (added when it has none) set to grow the object to `peak` times its
  // rest scale and back in `seconds`.
  static Tween& Pop(Object& object, float peak, float seconds);
  // The object's Tween set to move it in world space from `start` to `end`.
  static Tween& Move(Object& object, Vec3 start, Vec3 end, float seconds, const char* ease = "inQuad");

  static void Describe(Binder<Tween>& b) {
    b.Field("property", &Tween::property)
        .Field("from", &Tween::from)
        .Field("to", &Tween::to)
        .Field("duration", &Tween::duration)
        .Field("delay", &Tween::delay)
        .Field("ease", &Tween::ease)
        .Field("yoyo", &Tween::yoyo)
        .Field("playOnBegin", &Tween::playOnBegin)
        .Operation("Play", &Tween::Play)
        .Operation("Stop", &Tween::Stop);
  }

 private:
  void Apply(float t);

  float elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace sky
