/*
 * Makes an object tagged Player a child of this platform when contact begins and clears its parent
 * when contact ends; other objects are left alone.
 */
#include "run/make_parent.h"

#include "platform/core/object.h"
#include "platform/physics/collision.h"

namespace sky {

namespace {
const Registration<makeParent> kMakeParentRegistration("makeParent");
}

void makeParent::OnContactBegin(Collision& collision) {
  Object& other = collision.other();
  if (other.CompareTag("Player")) other.transform().SetParent(&transform(), true);
}

void makeParent::OnContactEnd(Collision& collision) {
  Object& other = collision.other();
  if (other.CompareTag("Player")) other.transform().SetParent(nullptr, true);
}

}  // namespace sky
