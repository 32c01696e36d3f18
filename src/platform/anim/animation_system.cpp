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
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  // Only marked here: removal may happen while the list is being walked.
  std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
}

size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Advance(Engine& engine, double dt) {
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->Step(dt);
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace sky
