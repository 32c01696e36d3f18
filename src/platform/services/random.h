// Random: the one shared, seedable generator every random choice of the game draws from.
//
// It counts the raw values it has drawn, so where it stands is two numbers: the seed and the
// count. SeedAt(seed, drawn) puts a generator back exactly there, which is how a recorded run
// gets its course again without keeping the generator's whole state.
#pragma once

#include <cstdint>
#include <random>

namespace sky {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed), seed_(seed) {}
  void Seed(uint64_t seed) { SeedAt(seed, 0); }
  // As if seeded with `seed` and then `drawn` raw values had been taken.
  void SeedAt(uint64_t seed, uint64_t drawn);

  uint64_t seed() const { return seed_; }
  uint64_t drawn() const { return drawn_; }

  // Uniform over the closed interval between a and b, whichever is larger.
  float Range(float a, float b);
  // Uniform over 0 … n−1; 0 when n ≤ 0.
  int32_t Index(int32_t n);

 private:
  // The engine as the distributions see it, counting each value they take.
  struct Counted {
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()() {
      ++owner->drawn_;
      return owner->gen_();
    }
    Random* owner;
  };

  std::mt19937_64 gen_;
  uint64_t seed_ = 0;
  uint64_t drawn_ = 0;
};

}  // namespace sky
