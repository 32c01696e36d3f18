// ShiftedClock: another clock moved by a fixed number of ticks, so a program can be started "on"
// another date while its time still runs (the desktop's --date).
#pragma once

#include <cstdint>

#include "platform/services/clock.h"

namespace sky {

class ShiftedClock : public Clock {
 public:
  ShiftedClock(const Clock& base, int64_t shift) : base_(base), shift_(shift) {}
  // Stops at 0 and at the largest count rather than wrapping.
  uint64_t NowTicks() const override;

 private:
  const Clock& base_;
  int64_t shift_;
};

}  // namespace sky
