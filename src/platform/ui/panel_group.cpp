/*
 * Walks from an object up through its parents and folds the settings of each PanelGroup met on the
 * way into one answer: a logical and for the flags, a product for opacity. With no group on the
 * path the answers are true, true and 1.
 */
#include "platform/ui/panel_group.h"

#include <cmath>

#include "platform/core/object.h"

namespace sky {

namespace {

const Registration<PanelGroup> kPanelGroupRegistration("PanelGroup");

template <class F>
void ForEachGroupAbove(const Object& object, F&& f) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (auto& c : t->object().components())
      if (auto* g = dynamic_cast<const PanelGroup*>(c.get())) f(*g);
}

}  // namespace

bool PanelGroup::InteractableAt(const Object& object) {
  bool ok = true;
  ForEachGroupAbove(object, [&](const PanelGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool PanelGroup::BlocksAt(const Object& object) {
  bool ok = true;
  ForEachGroupAbove(object, [&](const PanelGroup& g) { ok = ok && g.blocksInput; });
  return ok;
}

float PanelGroup::AlphaAt(const Object& object) {
  float a = 1;
  // A negative or NaN alpha fails the test and counts as 0, so NaN never spreads into the product.
  ForEachGroupAbove(object, [&](const PanelGroup& g) { a *= g.alpha > 0 ? std::fmin(g.alpha, 1.0f) : 0.0f; });
  return a;
}

}  // namespace sky
