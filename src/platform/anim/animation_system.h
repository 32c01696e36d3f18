// AnimationSystem: advances every enabled Animator in frame step 6 and keeps the compiled
// controllers, one per document, for the life of the engine. Created by the first animator
// (engine.Use<AnimationSystem>()).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine_system.h"

namespace sky {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The compiled controller of a document, or null (logged once) when it is missing or bad.
  const AnimatorController* Controller(std::string_view name);
  // Writes `line` to the log the first time `key` is seen; keeps per-instance content slips
  // (a missing child on every coin) to one line.
  void WarnOnce(const std::string& key, const std::string& line);

  size_t animatorCount() const;
  void Advance(Engine& engine, double dt) override;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  Engine& engine_;
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
  std::vector<Animator*> animators_;
  std::set<std::string> warned_;
};

}  // namespace sky
