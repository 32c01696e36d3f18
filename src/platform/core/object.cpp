/*
 * Keeps an object's tag and active state in step with the engine. The active state in the world is
 * cached against the engine's hierarchy epoch and found again by walking up the parents when the
 * epoch differs.
 */
#include "platform/core/object.h"

#include "platform/core/engine.h"

namespace sky {

Object::Object(Engine& engine, std::string name, uint64_t id)
    : engine_(engine), epoch_(&engine.hierarchyEpoch_), name_(std::move(name)), id_(id), transform_(*this), life_(std::make_shared<LifeToken>()) {}

Object::~Object() { life_->alive = false; }

void Object::SetTag(std::string tag) {
  if (tag == tag_) return;
  // Untag must run while the object still carries its old tag.
  engine_.Untag(*this);
  tag_ = std::move(tag);
  engine_.Tag(*this);
}

bool Object::FindActiveInHierarchy() const {
  const uint64_t now = *epoch_;
  bool active = true;
  for (const Transform* t = &transform_; t && active; t = t->parent()) active = t->object().activeSelf_;
  activeEpoch_ = now;
  activeCached_ = active;
  return active;
}

void Object::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  engine_.HierarchyChanged();
  bool nowActive = activeInHierarchy();
  // Under an inactive parent the flag changes but the world state does not, so nothing is awakened
  // or put to sleep.
  if (!inWorld_ || wasActive == nowActive) return;
  if (nowActive)
    engine_.AwakenSubtree(*this);
  else
    engine_.SleepSubtree(*this);
}

}  // namespace sky
