// Component: the base of every behaviour placed on an object. The engine calls the hooks
// below at fixed moments; a component never calls them itself.
#pragma once

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/sequence/timed_sequence.h"

namespace sky {

class Object;
class Transform;
class Engine;
class Collider;
struct Collision;
struct PointerEvent;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  template <class T>
  T* GetComponent() const;
  const TypeInfo& type() const { return *type_; }
  // True once the engine has run OnCreate.
  bool created() const { return created_; }
  bool begun() const { return begun_; }
  std::shared_ptr<const LifeToken> life() const;

  // Runs `routine` at once up to its first wait; it belongs to this component's object and ends
  // when that object is destroyed or deactivated. The name is for the log and the simulator.
  void StartSequence(Routine routine, std::string_view name = {});

  // -- Hooks for game components ------------------------------------------------------------
  // Once, when the object first exists in an active hierarchy, after every field of its file is set.
  virtual void OnCreate() {}
  // Once, at the start of the frame before the component's first OnFrame.
  virtual void OnBegin() {}
  // Every frame while the object is active.
  virtual void OnFrame() {}
  // A trigger area of this object began to overlap `other` (after a physics step).
  virtual void OnOverlapBegin(Collider& other) {}
  // A solid contact of this object began or ended (after a physics step).
  virtual void OnContactBegin(Collision& collision) {}
  virtual void OnContactEnd(Collision& collision) {}
  // A pointer went down or up on this object's UI rectangle.
  virtual void OnPointerDown(PointerEvent& event) {}
  virtual void OnPointerUp(PointerEvent& event) {}

  // -- Hooks for platform components (bodies, colliders, UI, audio) -------------------------
  // The object became active in the world (also the first time, just before OnCreate).
  virtual void OnEnable() {}
  // The object became inactive, or is about to be destroyed.
  virtual void OnDisable() {}
  // Just before the component is freed; the object is still whole.
  virtual void OnDestroy() {}
  // Game code moved the object or an ancestor: told before the next physics step, or at the end
  // of the frame when there is no physics. Only types that override it are told, in component
  // order (bodies, colliders, animators).
  virtual void OnTransformMoved() {}

 private:
  friend class Object;
  friend class Engine;
  // The engine's only ways to move enabled_: each hook is delivered once per change.
  void Enable() {
    if (enabled_) return;
    enabled_ = true;
    OnEnable();
  }
  void Disable() {
    if (!enabled_) return;
    enabled_ = false;
    OnDisable();
  }

  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool created_ = false;
  bool begun_ = false;
  bool enabled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool wantsFrame_ = false;
  bool queuedBegin_ = false;
};

}  // namespace sky
