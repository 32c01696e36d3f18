#include "platform/services/random.h"

#include <algorithm>

namespace sky {

void Random::SeedAt(uint64_t seed, uint64_t drawn) {
  gen_.seed(seed);
  gen_.discard(drawn);
  seed_ = seed;
  drawn_ = drawn;
}

float Random::Range(float a, float b) {
  float lo = std::min(a, b), hi = std::max(a, b);
  // 2^24 + 1 evenly spaced steps reach both ends exactly.
  constexpr uint32_t kSteps = 1u << 24;
  Counted draw{this};
  uint32_t k = static_cast<uint32_t>(draw() % (kSteps + 1));
  float t = static_cast<float>(k) / static_cast<float>(kSteps);
  return t >= 1.0f ? hi : lo + (hi - lo) * t;
}

int32_t Random::Index(int32_t n) {
  if (n <= 0) return 0;
  std::uniform_int_distribution<int32_t> dist(0, n - 1);
  Counted draw{this};
  return dist(draw);
}

}  // namespace sky
