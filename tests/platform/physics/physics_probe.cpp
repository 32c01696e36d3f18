/*
 * Turns the physics callbacks of an object into entries in one static journal, which outlives
 * engines and scenes until a test clears it. Count() then filters those entries.
 */
#include "physics_probe.h"

namespace sky::test {

std::vector<PhysicsHit>& PhysicsTestProbe::Journal() {
  static std::vector<PhysicsHit> journal;
  return journal;
}

int PhysicsTestProbe::Count(const std::string& receiver, const std::string& kind, const std::string& other) {
  int n = 0;
  for (auto& h : Journal())
    if ((receiver.empty() || h.receiver == receiver) && (kind.empty() || h.kind == kind) &&
        (other.empty() || h.other == other))
      ++n;
  return n;
}

// The entry is written before the reaction runs, so it stands even when the reaction destroys an
// object or reloads the scene.
void PhysicsTestProbe::OnOverlapBegin(Collider& other) {
  Journal().push_back({object().name(), "overlap", other.object().name(), {}});
  if (onOverlap) onOverlap(other);
}

void PhysicsTestProbe::OnContactBegin(Collision& collision) {
  Journal().push_back({object().name(), "begin", collision.other().name(), collision.normal});
  if (onContactBegin) onContactBegin(collision);
}

void PhysicsTestProbe::OnContactEnd(Collision& collision) {
  Journal().push_back({object().name(), "end", collision.other().name(), collision.normal});
}

namespace {
const Registration<PhysicsTestProbe> kRegistration("PhysicsTestProbe");
}

}  // namespace sky::test
