/*
 * Flattens prototype trees into a list of steps that point at the caller's prototypes, which must
 * outlive it. Walk adds an object's step before its children's, so a parent's index is always
 * lower than theirs.
 */
#include "platform/content/instantiation.h"

namespace sky {

Instantiation::Instantiation(const std::vector<ObjectProto>& roots) {
  for (auto& r : roots) Walk(r, -1, 0, 0);
}

Instantiation::Instantiation(const ObjectProto& root) { Walk(root, -1, 0, 0); }

int Instantiation::Find(int scope, std::string_view name) const {
  for (int i : scopes_[static_cast<size_t>(scope)])
    if (steps_[static_cast<size_t>(i)].proto->name == name) return i;
  return -1;
}

void Instantiation::Walk(const ObjectProto& proto, int parent, int home, int outer) {
  const int self = static_cast<int>(steps_.size());
  scopes_[static_cast<size_t>(home)].push_back(self);
  int scope = home;
  if (proto.scopeRoot) {
    // Read before the scope is added, so the first instance gets 1.
    scope = static_cast<int>(scopes_.size());
    scopes_.emplace_back().push_back(self);
    outer = home;
  }
  steps_.push_back({&proto, parent, home, scope, outer});
  for (auto& child : proto.children) Walk(child, self, scope, outer);
}

}  // namespace sky
