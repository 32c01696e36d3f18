// Transform: where an object is. Positions are world units; a child's world position is its
// parent's world position plus its local position (scale affects drawing only, not placement,
// and there is no rotation). Moves made here are seen by physics before its next step.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sky {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return owner_; }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 localPosition() const { return local_; }
  void SetLocalPosition(Vec3 local);

  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 scale) { scale_ = scale; }
  // Product of the scales up the parent chain: what drawing uses.
  Vec3 lossyScale() const;

  Transform* parent() const { return parent_; }
  // Re-parents (nullptr detaches). With keepWorld the object stays where it is on screen.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by object name, or nullptr.
  Transform* FindChild(std::string_view name) const;
  bool IsDescendantOf(const Transform& other) const;

  // Used by physics to write a body's position back without flagging it as a game move.
  void SetPositionQuiet(Vec3 world);

 private:
  friend class Engine;
  void MarkMoved();

  Object& owner_;
  Vec3 local_{};
  Vec3 scale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace sky
