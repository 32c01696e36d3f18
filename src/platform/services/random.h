// Random: the one shared, seedable generator every random choice of the game draws from.
#pragma once

#include <cstdint>
#include <random>

namespace sky {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }

  // Uniform over the closed interval between a and b, whichever is larger.
  float Range(float a, float b);
  // Uniform over 0 … n−1; 0 when n ≤ 0.
  int32_t Index(int32_t n);

 private:
  std::mt19937_64 gen_;
};

}  // namespace sky
