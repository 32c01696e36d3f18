#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"

namespace sky {

const AnimatorController* AnimationSystem::Controller(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  std::string key(name);
  std::unique_ptr<AnimatorController> compiled;
  if (const auto* doc = engine_.content().FindDocument("animations", name)) {
    std::vector<std::string> problems;
    compiled = AnimatorController::Parse(*doc, &engine_.content(), problems);
    if (!compiled) engine_.log().Write("animation controller '" + key + "' is not usable: " + problems.front());
  } else {
    engine_.log().Write("no animation controller named '" + key + "'");
  }
  const AnimatorController* result = compiled.get();
  controllers_.emplace(std::move(key), std::move(compiled));
  return result;
}

void AnimationSystem::WarnOnce(const std::string& key, const std::string& line) {
  if (warned_.insert(key).second) engine_.log().Write(line);
}

void AnimationSystem::Add(Animator& animator) {
  if (animator.restSlot_ >= 0) return;
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  if (animator.restSlot_ >= 0) return Wake(animator, false);
  // Only marked here: removal may happen while the list is being walked.
  std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
}

size_t AnimationSystem::animatorCount() const {
  return resting_.size() +
         static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

bool AnimationSystem::FindArea(WorldRect& area) const {
  const Camera* camera = Camera::Main(engine_);
  if (!camera) return false;
  const WorldRect view = camera->VisibleRect(engine_.screen().width(), engine_.screen().height());
  const float mx = view.width() / 2, my = view.height() / 2;
  area = {view.xMin - mx, view.yMin - my, view.xMax + mx, view.yMax + my};
  return true;
}

void AnimationSystem::Rest(Animator& animator, const WorldRect& bounds) {
  animator.restSlot_ = static_cast<int>(resting_.size());
  animator.restingSince_ = engine_.time().time();
  resting_.push_back({bounds, &animator});
}

void AnimationSystem::Wake(Animator& animator, bool awake) {
  const auto slot = static_cast<size_t>(animator.restSlot_);
  resting_[slot] = resting_.back();
  resting_[slot].animator->restSlot_ = animator.restSlot_;
  resting_.pop_back();
  animator.restSlot_ = -1;
  animator.CatchUp(advancedAt_);
  if (awake) animators_.push_back(&animator);
}

void AnimationSystem::Advance(Engine& engine, double dt) {
  WorldRect area;
  const bool haveArea = FindArea(area);
  // Backwards: a woken entry is replaced by the last one, which was already looked at.
  for (size_t i = resting_.size(); i-- > 0;)
    if (!haveArea || resting_[i].bounds.Overlaps(area)) Wake(*resting_[i].animator, true);
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->Step(dt);
    WorldRect bounds;
    if (haveArea && a->MayRest() && a->Bounds(bounds) && !bounds.Overlaps(area)) {
      Rest(*a, bounds);
      animators_[i] = nullptr;
    }
  }
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  advancedAt_ = engine.time().time();
}

void AnimationSystem::Moved(Animator& animator) {
  WorldRect bounds;
  if (animator.Bounds(bounds)) resting_[static_cast<size_t>(animator.restSlot_)].bounds = bounds;
}

}  // namespace sky
