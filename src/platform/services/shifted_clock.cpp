/*
 * Adds a signed shift to another clock's ticks, clamping at both ends.
 */
#include "platform/services/shifted_clock.h"

#include <limits>

namespace sky {

uint64_t ShiftedClock::NowTicks() const {
  const uint64_t now = base_.NowTicks();
  if (shift_ >= 0) {
    const uint64_t up = static_cast<uint64_t>(shift_);
    return now > std::numeric_limits<uint64_t>::max() - up ? std::numeric_limits<uint64_t>::max() : now + up;
  }
  // Negating the lowest int64_t directly would overflow; -5 becomes 4 here, then 5.
  const uint64_t down = static_cast<uint64_t>(-(shift_ + 1)) + 1;
  return now < down ? 0 : now - down;
}

}  // namespace sky
