// Clock: the local wall clock as a count of 100-nanosecond ticks since midnight at the start
// of 1 January of year 1, proleptic Gregorian calendar, local time (no time zone is stored).
#pragma once

#include <cstdint>

namespace sky {

inline constexpr uint64_t kTicksPerSecond = 10'000'000;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowTicks() const = 0;
};

// Ticks at a civil date and time. Month 1 … 12 and day 1 … 31 are expected; hours, minutes
// and seconds simply add up, so a leap second (60) lands on the next minute's first tick.
// Anything before year 1 gives 0.
uint64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second);

struct CivilDate {
  int year = 1;
  int month = 1;  // 1 … 12
  int day = 1;    // 1 … 31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The calendar date the ticks fall on: the inverse of TicksFromCivil for the date part.
CivilDate CivilFromTicks(uint64_t ticks);

}  // namespace sky
