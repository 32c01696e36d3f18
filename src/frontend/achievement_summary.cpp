/*
 * Writes the three counters and then one line per achievement flag to the log it is given.
 */
#include "frontend/achievement_summary.h"

#include <string>

#include "platform/services/log.h"

namespace sky {

void WriteAchievementSummary(Log& log, const AchievementCounts& counts) {
  log.Write("Total achievements completed is " + std::to_string(counts.totalUnlocked));
  log.Write("Total number of games played is " + std::to_string(counts.gamesPlayed));
  log.Write("Total jumps made is " + std::to_string(counts.jumpsMade));
  // The array counts from 0 but the log from 1: `flags[0]` is Achievement 1.
  for (size_t i = 0; i < counts.flags.size(); ++i)
    log.Write("Achievement " + std::to_string(i + 1) + " is " + std::to_string(counts.flags[i]));
}

}  // namespace sky
