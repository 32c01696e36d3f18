// PhysicsTestProbe: a component that writes every physics event its object receives into one
// shared journal, and can run a test's reaction to an event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace sky::test {

struct PhysicsHit {
  std::string receiver;  // object whose component was called
  std::string kind;      // "overlap", "begin", "end"
  std::string other;     // object of the other collider
  Vec2 normal;
};

class PhysicsTestProbe : public Component {
 public:
  static std::vector<PhysicsHit>& Journal();
  // How many entries match; an empty text matches anything.
  static int Count(const std::string& receiver, const std::string& kind, const std::string& other = "");

  std::function<void(Collider& other)> onOverlap;
  std::function<void(Collision& collision)> onContactBegin;

  void OnOverlapBegin(Collider& other) override;
  void OnContactBegin(Collision& collision) override;
  void OnContactEnd(Collision& collision) override;
};

}  // namespace sky::test
