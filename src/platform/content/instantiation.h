// Instantiation: the order in which a tree of prototypes becomes objects, and where each of
// its names is looked up. The engine builds objects from it and the content checks read
// fields from it, so the two can never disagree on which object a name means.
//
// The walk is pre-order. Every template instance opens a scope: its own name and those of
// everything below it (down to the next instance) are listed in it, and its name is also listed
// in the scope around it. A field with scopeOut 0 looks names up in its object's own scope;
// otherwise in the scope one file out (a scene's override on an instance it places). At the top
// of the walk the scope one file out is the root scope itself.
#pragma once

#include <string_view>
#include <vector>

#include "platform/content/prototype.h"

namespace sky {

class Instantiation {
 public:
  struct Step {
    const ObjectProto* proto;
    int parent;  // the step of the parent object; -1 for a root
    int home;    // the scope its name is listed in (and, if it opens one, its own too)
    int scope;   // where names in its fields are looked up (scopeOut 0)
    int outer;   // the same one file out (scopeOut 1)
  };

  explicit Instantiation(const std::vector<ObjectProto>& roots);
  explicit Instantiation(const ObjectProto& root);

  const std::vector<Step>& steps() const { return steps_; }
  // The step a name means in `scope`: the first listed with it; -1 when none is.
  int Find(int scope, std::string_view name) const;
  // The scope a field of `step` looks names up in.
  int ScopeFor(const Step& step, const FieldSetting& setting) const {
    return setting.scopeOut == 0 ? step.scope : step.outer;
  }

 private:
  void Walk(const ObjectProto& proto, int parent, int home, int outer);

  std::vector<Step> steps_;
  std::vector<std::vector<int>> scopes_{1};  // per scope, the steps it lists, in walk order
};

}  // namespace sky
