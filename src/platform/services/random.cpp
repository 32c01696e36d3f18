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

namespace {
// The 128-bit product of two 64-bit numbers, as its high and low halves.
void Multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
  const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  low = (middle << 32) | (p00 & 0xffffffffu);
  high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}
}  // namespace

int32_t Random::Index(int32_t n) {
  if (n <= 0) return 0;
  // Multiply and reject (Lemire), written out: the standard libraries of the desktop and of
  // the web build each pick their own way, and a shared run must draw the same course on both.
  // This is the way the desktop's library draws, so its courses are the ones they always were.
  const uint64_t range = static_cast<uint64_t>(n);
  Counted draw{this};
  uint64_t high = 0, low = 0;
  Multiply(draw(), range, high, low);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;
    while (low < threshold) Multiply(draw(), range, high, low);
  }
  return static_cast<int32_t>(high);
}

}  // namespace sky
