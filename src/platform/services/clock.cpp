#include "platform/services/clock.h"

namespace sky {

namespace {

// Days from 1 January of year 1 to the given date. Counting years from March keeps the leap
// day at the end of each counted year, so whole 400-year eras repeat exactly.
int64_t DaysFromYearOne(int64_t year, int64_t month, int64_t day) {
  if (month <= 2) --year;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;                                    // 0 … 399
  int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;              // 0 … 11
  int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;            // 0 … 365
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 306 days separate 1 March of year 0 from 1 January of year 1.
  return era * 146097 + dayOfEra - 306;
}

}  // namespace

uint64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1) return 0;
  int64_t seconds = DaysFromYearOne(year, month, day) * 86400 + int64_t{hour} * 3600 +
                    int64_t{minute} * 60 + second;
  return seconds < 0 ? 0 : static_cast<uint64_t>(seconds) * kTicksPerSecond;
}

CivilDate CivilFromTicks(uint64_t ticks) {
  // The same March-based eras as above, walked backwards.
  const int64_t days = static_cast<int64_t>(ticks / (kTicksPerSecond * 86400)) + 306;
  const int64_t era = days / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  CivilDate d;
  d.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  d.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  d.year = static_cast<int>(era * 400 + yearOfEra + (d.month <= 2 ? 1 : 0));
  return d;
}

}  // namespace sky
