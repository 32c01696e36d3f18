// Animator: plays the states of an animation controller on its object and its children —
// fades, squashes, spins, picture flips. States change when the game plays one by name, when
// a bool parameter matches a transition, or when a state ends and names a next one.
// Advanced in frame step 6 by the AnimationSystem.
//
// The state and parameters are kept while the object is inactive; the first activation
// starts the controller's initial state. A state played by name starts from its beginning and
// shows its first pose at once.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator_controller_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace sky {

class AnimationSystem;
class AnimatorController;
struct AnimTrack;
class PanelGroup;
class Image;
class Text;
class SpriteRenderer;

class Animator : public Component {
 public:
  AnimatorControllerRef controller;  // read when the animator first runs

  // Starts the state from its beginning. An unknown name is logged and changes nothing.
  void Play(std::string_view state);
  // Sets a bool parameter; transitions that depend on it are taken in the next step.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // The name of the state playing, empty before the animator has run or without a controller.
  const std::string& currentState() const;
  // Seconds since the current state began (within the loop, for a looping state).
  double stateTime() const;
  // Resting while hidden (see AnimationSystem).
  bool resting() const { return restSlot_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformMoved() override;

  static void Describe(Binder<Animator>& b) { b.Field("controller", &Animator::controller); }

 private:
  friend class AnimationSystem;

  // What the animator changed on one object, so leaving a state can put it back.
  struct Rest {
    Ref<Object> object;
    Vec3 scale{1, 1, 1};
    Vec2 offset{};
  };
  struct Binding {
    const AnimTrack* track = nullptr;
    Ref<Object> target;
    size_t rest = 0;
    PanelGroup* panel = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    SpriteRenderer* sprite = nullptr;
  };

  bool Ready();
  void Step(double dt);
  // Whether the animator could stop being advanced now without missing a change of state.
  bool MayRest() const;
  // Where the sprites at and below the object are drawn; false when there are none.
  bool Bounds(WorldRect& out);
  // Keeps the sprites the last Bounds of the awake animator found, for while it rests.
  void KeepDrawn();
  // Advances a resting animator to `until` (a running time) in one step.
  void CatchUp(double until);
  // Brings a resting animator up to date without waking it.
  void Settle() const;
  void Enter(int state);
  void Leave();
  void Pose(double t);
  void Apply(Binding& b, double t);
  Object* ResolveTarget(const std::string& path);
  size_t RestFor(Object& target);

  AnimationSystem* system_ = nullptr;
  const AnimatorController* ctl_ = nullptr;
  bool looked_ = false;
  int state_ = -1;
  double time_ = 0;
  std::vector<char> params_;
  std::vector<Binding> bindings_;
  std::vector<Rest> rests_;
  int restSlot_ = -1;          // in its cell of the system's resting animators
  int restCell_ = 0;
  double restingSince_ = 0;    // the running time it has caught up to
  std::vector<std::pair<Ref<Object>, const SpriteRenderer*>> drawn_;  // found when it began to rest
  std::vector<std::pair<Object*, const SpriteRenderer*>> found_;      // by the last Bounds while awake
  std::vector<Object*> walk_;
};

}  // namespace sky
