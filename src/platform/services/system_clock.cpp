#include "platform/services/system_clock.h"

#include <chrono>
#include <ctime>

namespace sky {

uint64_t SystemClock::NowTicks() const {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto whole = floor<seconds>(now);
  const auto fraction = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(now - whole);

  // The local calendar fields carry the zone offset and daylight saving for this moment.
  std::time_t t = static_cast<std::time_t>(whole.count());
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return TicksFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec) +
         static_cast<uint64_t>(fraction.count());
}

}  // namespace sky
