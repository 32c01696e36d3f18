// Object: a scene object with a name, a tag, an active flag, a transform and components.
// Objects are owned by the Engine; game code holds Ref<Object> or Ref<SomeComponent>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace sky {

class Engine;

class Object {
 public:
  Object(Engine& engine, std::string name, uint64_t id);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  uint64_t id() const { return id_; }

  // The object's own flag; it is active in the world only while every ancestor is active too.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeEpoch_ == *epoch_ ? activeCached_ : FindActiveInHierarchy(); }
  // Activating delivers OnCreate to components that have not had it; deactivating ends the
  // timed sequences of this object and its children.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  // True from Engine::Destroy until the end of the frame, when the object is removed.
  bool pendingDestroy() const { return pendingDestroy_; }
  bool persistent() const { return persistent_; }
  // Resting far from everything (see RestGrid).
  bool dormant() const { return dormant_; }
  std::shared_ptr<const LifeToken> life() const { return life_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // First match on this object or its descendants (active or not), depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->object().GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Nearest match on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->object().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The components that override Component::OnTransformMoved, in component order.
  const std::vector<Component*>& moveFollowers() const { return followers_; }
  // Changes whenever the chain of ancestors, or the components on this object or an ancestor,
  // change: what a component found up the chain stays right while this stays the same.
  uint64_t lineage() const { return lineage_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class RestGrid;

  bool FindActiveInHierarchy() const;

  Engine& engine_;
  // The engine's hierarchy epoch, read here so the frame's check of every hooked component
  // is a compare rather than a call.
  const uint64_t* epoch_;
  // Read by the frame for every hooked component: kept on the object's first cache line, with
  // the engine reference that hooks reach through.
  mutable uint64_t activeEpoch_ = 0;  // the engine's hierarchy epoch when activeCached_ was found
  mutable bool activeCached_ = false;
  std::string name_;
  std::string tag_;
  uint64_t id_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool persistent_ = false;
  bool inWorld_ = false;      // instantiation finished; hooks may be delivered
  bool movedFlag_ = false;    // queued in the engine's moved list
  bool dormant_ = false;
  bool inGrid_ = false;       // a root filed in the rest grid, in cell restCell_
  int restCell_ = 0;
  uint64_t lineage_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> followers_;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace sky
