// AnimationSystem: advances every enabled Animator in frame step 6 and keeps the compiled
// controllers, one per document, for the life of the engine. Created by the first animator
// (engine.Use<AnimationSystem>()).
//
// Resting. An animator whose controller says "restWhenHidden" and whose sprites all lie outside
// the wake area (the main camera's view grown by half its size on every side) rests: it is kept
// with its bounds in a cell of the course by the left edge of those bounds, and each frame only
// the cells the area reaches are compared with it, so a long course of resting coins costs a
// frame no more than a short one.
// When its bounds reach the area, or the game plays a state, sets a parameter, reads its state
// or switches it off, it first catches up on the time it rested, so it shows the pose it would
// have had. It does not rest while a transition could be taken.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/engine_system.h"
#include "platform/render/camera.h"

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
  size_t restingCount() const { return restingCount_; }
  void Advance(Engine& engine, double dt) override;

 private:
  friend class Animator;
  struct Resting {
    WorldRect bounds;
    Animator* animator;
  };
  // Cells are this wide (world units) and keyed by their left edge over the width.
  static constexpr float kCellWidth = 8;
  static int CellOf(float x);

  void Add(Animator& animator);
  void Remove(Animator& animator);
  // The wake area this frame; false without a main camera (then nothing rests).
  bool FindArea(WorldRect& area) const;
  void Rest(Animator& animator, const WorldRect& bounds);
  // Takes a resting animator out of its cell (the animator stays marked as resting).
  void Unfile(Animator& animator);
  // Catches the animator up and takes it off the resting list; `awake` puts it back in the frame list.
  void Wake(Animator& animator, bool awake);
  // A resting animator's object moved: its bounds are taken again.
  void Moved(Animator& animator);

  Engine& engine_;
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
  std::vector<Animator*> animators_;
  std::map<int, std::vector<Resting>> resting_;  // by cell
  size_t restingCount_ = 0;
  float widest_ = 0;  // the widest bounds that ever rested: how far left of the area to look
  std::set<std::string> warned_;
  double advancedAt_ = 0;  // the running time at the last Advance
};

}  // namespace sky
