/*
 * Stores each position relative to the parent and works out world values by walking up the chain
 * on every read, so moving a parent needs no update of its children's stored values. Setters
 * convert world positions back to local ones and, except for the quiet one, queue the owner as
 * moved.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

Vec3 Transform::position() const {
  Vec3 p = local_;
  for (const Transform* t = parent_; t; t = t->parent_) p = p + t->local_;
  return p;
}

void Transform::SetPosition(Vec3 world) {
  // With the parent at x = 3, a world x of 5 is stored as 2.
  SetLocalPosition(parent_ ? world - parent_->position() : world);
}

void Transform::SetLocalPosition(Vec3 local) {
  local_ = local;
  MarkMoved();
}

void Transform::SetPositionQuiet(Vec3 world) { local_ = parent_ ? world - parent_->position() : world; }

Vec3 Transform::lossyScale() const {
  Vec3 s = scale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->scale_.x, s.y * t->scale_.y, s.z * t->scale_.z};
  return s;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  // Refusing itself and its own descendants as parent keeps the chain free of loops, which the
  // upward walks would never leave.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Must be read before the parent changes, since position() follows the current chain.
  Vec3 world = position();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  owner_.engine().HierarchyChanged();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) local_ = parent_ ? world - parent_->position() : world;
  owner_.engine().RenewLineage(owner_);
  MarkMoved();
}

Transform* Transform::FindChild(std::string_view name) const {
  for (Transform* c : children_)
    if (c->object().name() == name) return c;
  return nullptr;
}

bool Transform::IsDescendantOf(const Transform& other) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::MarkMoved() { owner_.engine().QueueMoved(owner_); }

}  // namespace sky
