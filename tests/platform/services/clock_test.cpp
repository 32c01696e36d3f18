/*
 * Checks the conversion between calendar dates and ticks, then the two clocks that report ticks.
 * Ticks count from the start of year 1 at ten million a second. The conversions are tested on
 * known moments and then against each other over 400 years. The fake clock is moved by hand and
 * must stop at the ends of its range, while the system clock is compared with the C library's time
 * under time zones the test sets.
 */
#include "platform/services/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/services/fake_clock.h"
#include "platform/services/system_clock.h"

namespace sky {
namespace {

// 86400 × 10,000,000 = 864,000,000,000 ticks. The 1970 row below is 719,162 of these days.
constexpr uint64_t kDay = 86400 * kTicksPerSecond;

TEST(TicksFromCivil, KnownMoments) {
  struct Case {
    int y, m, d, h, mi, s;
    uint64_t ticks;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 0, kDay},
      {1, 1, 1, 0, 0, 1, kTicksPerSecond},
      {2, 1, 1, 0, 0, 0, 365 * kDay},
      {1970, 1, 1, 0, 0, 0, 621355968000000000ull},
      {2000, 1, 1, 0, 0, 0, 630822816000000000ull},
      {2024, 2, 29, 13, 45, 30, 638448111300000000ull},
      {9999, 12, 31, 23, 59, 59, 3155378975990000000ull},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TicksFromCivil(c.y, c.m, c.d, c.h, c.mi, c.s), c.ticks)
        << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

TEST(TicksFromCivil, LeapYearRules) {
  // Measures February as the distance from 1 February to 1 March, so a wrong leap rule shows as a
  // wrong day count.
  auto febLength = [](int year) {
    return (TicksFromCivil(year, 3, 1, 0, 0, 0) - TicksFromCivil(year, 2, 1, 0, 0, 0)) / kDay;
  };
  EXPECT_EQ(febLength(2023), 28u);
  EXPECT_EQ(febLength(2024), 29u);
  EXPECT_EQ(febLength(1900), 28u);  // a century is not a leap year …
  EXPECT_EQ(febLength(2000), 29u);  // … unless it divides by 400
  EXPECT_EQ(TicksFromCivil(2025, 1, 1, 0, 0, 0) - TicksFromCivil(2024, 12, 31, 0, 0, 0), kDay);
}

TEST(TicksFromCivil, BeforeYearOneIsZero) {
  // One second before the first tick. The result is unsigned, so without the stop at zero it would
  // wrap to a huge value.
  EXPECT_EQ(TicksFromCivil(0, 12, 31, 23, 59, 59), 0u);
  EXPECT_EQ(TicksFromCivil(-5, 1, 1, 0, 0, 0), 0u);
}

TEST(FakeClock, StartsAtAFixedDateAndMovesOnlyWhenTold) {
  FakeClock clock;
  EXPECT_EQ(clock.NowTicks(), TicksFromCivil(2025, 1, 1, 0, 0, 0));
  EXPECT_EQ(clock.NowTicks(), clock.NowTicks());
  clock.AdvanceSeconds(86400);
  EXPECT_EQ(clock.NowTicks(), TicksFromCivil(2025, 1, 2, 0, 0, 0));
  clock.AdvanceSeconds(1.5);
  EXPECT_EQ(clock.NowTicks(), TicksFromCivil(2025, 1, 2, 0, 0, 1) + kTicksPerSecond / 2);
  // From 00:00:01.5 on 2 January, going back 3601.5 seconds lands on 23:00:00 the day before, with
  // no half second left over.
  clock.AdvanceSeconds(-3601.5);  // the user turned the device's clock back
  EXPECT_EQ(clock.NowTicks(), TicksFromCivil(2025, 1, 1, 23, 0, 0));
  clock.SetCivil(2030, 6, 15, 8, 0, 0);
  EXPECT_EQ(clock.NowTicks(), TicksFromCivil(2030, 6, 15, 8, 0, 0));
}

TEST(FakeClock, StopsAtTheEndsInsteadOfWrapping) {
  FakeClock clock(5);
  clock.AdvanceTicks(-10);
  EXPECT_EQ(clock.NowTicks(), 0u);
  // The lowest int64_t has no positive counterpart, so a clock that negates the step to subtract
  // it would overflow.
  clock.AdvanceTicks(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(clock.NowTicks(), 0u);
  clock.SetTicks(std::numeric_limits<uint64_t>::max() - 1);
  clock.AdvanceSeconds(10);
  EXPECT_EQ(clock.NowTicks(), std::numeric_limits<uint64_t>::max());
  // NaN has no integer value, and converting it is undefined in C++, so the clock must stay where
  // it was.
  clock.AdvanceSeconds(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(clock.NowTicks(), std::numeric_limits<uint64_t>::max());
}

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
 public:
  // The value is copied because the text getenv returns may change with the next setenv.
  ZoneGuard() {
    if (const char* v = std::getenv("TZ")) old_ = v;
  }
  ~ZoneGuard() {
    // A variable that was unset is removed again rather than set to empty text, which is a
    // different state. tzset then makes the C library read the zone anew.
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  void Use(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(CivilFromTicks, GivesBackTheDateOfEveryTickOfTheDay) {
  struct Case {
    int y, m, d;
  };
  const Case cases[] = {{1, 1, 1},     {1, 12, 31},   {4, 2, 29},    {100, 3, 1},   {1600, 2, 29},
                        {1900, 2, 28}, {1900, 3, 1},  {1970, 1, 1},  {1999, 12, 31}, {2000, 2, 29},
                        {2000, 3, 1},  {2024, 2, 29}, {2025, 12, 31}, {2026, 1, 1},  {9999, 12, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    const CivilDate want{c.y, c.m, c.d};
    EXPECT_EQ(CivilFromTicks(TicksFromCivil(c.y, c.m, c.d, 0, 0, 0)), want);
    // The last tick of the day, 23:59:59.9999999; one more would belong to the next date.
    EXPECT_EQ(CivilFromTicks(TicksFromCivil(c.y, c.m, c.d, 23, 59, 59) + kTicksPerSecond - 1), want);
  }
}

TEST(CivilFromTicks, WalksFourHundredYearsDayByDay) {
  // Every day of a whole era, so no month or leap rule is missed.
  CivilDate previous = CivilFromTicks(TicksFromCivil(1999, 12, 31, 12, 0, 0));
  // Stepping from noon to noon keeps each sample far from a date boundary. The last one is noon on
  // 31 December 2399.
  for (uint64_t t = TicksFromCivil(2000, 1, 1, 12, 0, 0); t < TicksFromCivil(2400, 1, 1, 0, 0, 0); t += kDay) {
    const CivilDate d = CivilFromTicks(t);
    const bool nextDay = d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
    const bool nextMonth = d.year == previous.year && d.month == previous.month + 1 && d.day == 1;
    const bool nextYear = d.year == previous.year + 1 && d.month == 1 && d.day == 1 && previous.month == 12;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << d.year << "-" << d.month << "-" << d.day;
    // The step checks alone would accept a jump from 27 February to 1 March. Converting the date
    // back to the same ticks rules that out.
    ASSERT_EQ(TicksFromCivil(d.year, d.month, d.day, 12, 0, 0), t);
    previous = d;
  }
}

TEST(SystemClock, CountsLocalTimeIncludingTheZoneOffset) {
  ZoneGuard zone;
  SystemClock clock;
  zone.Use("UTC0");
  const uint64_t utc = clock.NowTicks();
  zone.Use("XYZ-05:30");  // POSIX spelling of five and a half hours east of Greenwich
  const uint64_t east = clock.NowTicks();
  // 19800 seconds are five and a half hours. The two readings are taken one after the other, so up
  // to five seconds of difference is allowed.
  const int64_t offset = static_cast<int64_t>(east - utc) - int64_t{19800} * 10'000'000;
  EXPECT_LT(offset < 0 ? -offset : offset, int64_t{5} * 10'000'000);

  const uint64_t expectedUtc =
      TicksFromCivil(1970, 1, 1, 0, 0, 0) + static_cast<uint64_t>(std::time(nullptr)) * kTicksPerSecond;
  const int64_t drift = static_cast<int64_t>(utc - expectedUtc);
  EXPECT_LT(drift < 0 ? -drift : drift, int64_t{5} * 10'000'000);
}

}  // namespace
}  // namespace sky
