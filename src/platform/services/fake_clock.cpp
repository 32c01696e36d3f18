/*
 * Keeps one tick count that moves only on request and stops at either end of its range.
 */
#include "platform/services/fake_clock.h"

#include <cmath>
#include <limits>

namespace sky {

FakeClock::FakeClock() : ticks_(TicksFromCivil(2025, 1, 1, 0, 0, 0)) {}

void FakeClock::SetCivil(int year, int month, int day, int hour, int minute, int second) {
  ticks_ = TicksFromCivil(year, month, day, hour, minute, second);
}

void FakeClock::AdvanceSeconds(double seconds) {
  // fmin() below would ignore a NaN and return kLimit, throwing the clock far ahead.
  if (std::isnan(seconds)) return;
  const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
  constexpr double kLimit = 9.2e18;  // inside int64_t, far beyond any real date
  // Clamped first because converting a double outside int64_t's range is undefined; half a second
  // becomes 5,000,000 ticks.
  AdvanceTicks(static_cast<int64_t>(std::fmax(-kLimit, std::fmin(kLimit, ticks))));
}

void FakeClock::AdvanceTicks(int64_t ticks) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  if (ticks >= 0) {
    const uint64_t up = static_cast<uint64_t>(ticks);
    // Compares with the room left, since adding first could wrap.
    ticks_ = up > kMax - ticks_ ? kMax : ticks_ + up;
  } else {
    // -(ticks + 1) + 1 avoids negating the smallest int64_t.
    const uint64_t down = static_cast<uint64_t>(-(ticks + 1)) + 1;
    ticks_ = down > ticks_ ? 0 : ticks_ - down;
  }
}

}  // namespace sky
