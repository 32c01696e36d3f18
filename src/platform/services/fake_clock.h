// FakeClock: a clock that only moves when told to, for tests and the simulator.
#pragma once

#include <cstdint>

#include "platform/services/clock.h"

namespace sky {

class FakeClock : public Clock {
 public:
  // Starts at 2025-01-01 00:00:00 so that runs are repeatable.
  FakeClock();
  explicit FakeClock(uint64_t ticks) : ticks_(ticks) {}

  uint64_t NowTicks() const override { return ticks_; }

  void SetTicks(uint64_t ticks) { ticks_ = ticks; }
  void SetCivil(int year, int month, int day, int hour, int minute, int second);
  // Negative values turn the clock back, as a user changing the device's time would; the
  // clock stops at 0 and at the largest count rather than wrapping.
  void AdvanceSeconds(double seconds);
  void AdvanceTicks(int64_t ticks);

 private:
  uint64_t ticks_;
};

}  // namespace sky
