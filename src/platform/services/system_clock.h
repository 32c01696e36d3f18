// SystemClock: the device's real local clock, following its time zone and daylight saving.
#pragma once

#include "platform/services/clock.h"

namespace sky {

class SystemClock : public Clock {
 public:
  uint64_t NowTicks() const override;
};

}  // namespace sky
