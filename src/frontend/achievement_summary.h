// The achievements summary in the debug log, written when the screen opens and after a reset.
#pragma once

#include <array>
#include <cstdint>

namespace sky {

class Log;

struct AchievementCounts {
  int32_t totalUnlocked = 0;
  int32_t gamesPlayed = 0;
  int32_t jumpsMade = 0;
  std::array<int32_t, 10> flags{};
};

void WriteAchievementSummary(Log& log, const AchievementCounts& counts);

}  // namespace sky
