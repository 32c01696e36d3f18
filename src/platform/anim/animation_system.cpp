#include "platform/anim/animation_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  return restingCount_ +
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

int AnimationSystem::CellOf(float x) {
  const float cell = std::floor(x / kCellWidth);
  // Far beyond any course, and not a number, all land in the outermost cells.
  if (!(cell > static_cast<float>(std::numeric_limits<int>::min() / 2))) return std::numeric_limits<int>::min() / 2;
  if (!(cell < static_cast<float>(std::numeric_limits<int>::max() / 2))) return std::numeric_limits<int>::max() / 2;
  return static_cast<int>(cell);
}

void AnimationSystem::Rest(Animator& animator, const WorldRect& bounds) {
  const int cell = CellOf(bounds.xMin);
  auto& list = resting_[cell];
  animator.restCell_ = cell;
  animator.restSlot_ = static_cast<int>(list.size());
  animator.restingSince_ = engine_.time().time();
  list.push_back({bounds, &animator});
  ++restingCount_;
  if (std::isfinite(bounds.width())) widest_ = std::max(widest_, bounds.width());
}

void AnimationSystem::Unfile(Animator& animator) {
  auto it = resting_.find(animator.restCell_);
  auto& list = it->second;
  const auto slot = static_cast<size_t>(animator.restSlot_);
  list[slot] = list.back();
  list[slot].animator->restSlot_ = animator.restSlot_;
  list.pop_back();
  if (list.empty()) resting_.erase(it);
  --restingCount_;
}

void AnimationSystem::Wake(Animator& animator, bool awake) {
  Unfile(animator);
  animator.restSlot_ = -1;
  animator.CatchUp(advancedAt_);
  if (awake) animators_.push_back(&animator);
}

void AnimationSystem::Advance(Engine& engine, double dt) {
  // The view matters only to animators that rest out of it: with none resting and none that
  // could (most frames of a short course), it is not worked out.
  const bool resting = !resting_.empty();
  const bool mayRest = resting || std::any_of(animators_.begin(), animators_.end(), [](const Animator* a) {
                         return a && a->ctl_ && a->ctl_->restWhenHidden();
                       });
  WorldRect area;
  const bool haveArea = mayRest && FindArea(area);
  if (resting && !haveArea) {
    while (!resting_.empty()) {
      auto& list = resting_.begin()->second;
      Wake(*list.back().animator, true);
    }
  } else if (resting) {
    // Only the cells the area can reach; each cell is walked backwards, since a woken entry is
    // replaced by the last one, which was already looked at.
    auto it = resting_.lower_bound(CellOf(area.xMin - widest_));
    const int last = CellOf(area.xMax);
    while (it != resting_.end() && it->first <= last) {
      auto next = std::next(it);
      auto& list = it->second;
      for (size_t i = list.size(); i-- > 0;)
        if (list[i].bounds.Overlaps(area)) Wake(*list[i].animator, true);  // may erase the cell
      it = next;
    }
  }
  bool gaps = false;
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a) {
      gaps = true;
      continue;
    }
    a->Step(dt);
    WorldRect bounds;
    if (haveArea && a->MayRest() && a->Bounds(bounds) && !bounds.Overlaps(area)) {
      a->KeepDrawn();
      Rest(*a, bounds);
      animators_[i] = nullptr;
      gaps = true;
    }
  }
  if (gaps) animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  advancedAt_ = engine.time().time();
}

void AnimationSystem::Moved(Animator& animator) {
  WorldRect bounds;
  if (!animator.Bounds(bounds)) return;
  // The move may take it to another cell; it keeps the time it has caught up to.
  const double since = animator.restingSince_;
  Unfile(animator);
  Rest(animator, bounds);
  animator.restingSince_ = since;
}

}  // namespace sky
