/*
 * Turns a local date into a YYYYMMDD number, a seed and a text form, and switches the game in and
 * out of that date's course. Open and Close work as a pair over two process-wide values, day and
 * chosenLevel, with a nonzero day marking the course as open.
 */
#include "run/daily_course.h"

#include <cstdio>

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/whole_number.h"
#include "platform/services/clock.h"

namespace sky {

namespace {

CivilDate DateOf(int32_t day) { return {day / 10000, day / 100 % 100, day % 100}; }

int64_t DayNumber(int32_t day) {
  const CivilDate d = DateOf(day);
  // Dividing ticks down to whole days lets the calendar handle month lengths: 20240228 to 20240301
  // gives 2, not 73.
  return static_cast<int64_t>(TicksFromCivil(d.year, d.month, d.day, 0, 0, 0) / (kTicksPerSecond * 86400));
}

}  // namespace

int32_t DailyCourse::DayOf(uint64_t ticks) {
  const CivilDate d = CivilFromTicks(ticks);
  return d.year * 10000 + d.month * 100 + d.day;
}

int32_t DailyCourse::Today(const Engine& engine) { return DayOf(engine.clock().NowTicks()); }

uint64_t DailyCourse::SeedOf(int32_t day) {
  // splitmix64's finaliser: YYYYMMDD numbers are close together, their seeds must not be.
  uint64_t z = static_cast<uint64_t>(day) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::string DailyCourse::DateText(int32_t day) {
  const CivilDate d = DateOf(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

bool DailyCourse::ParseDate(std::string_view text, int32_t& day) {
  // The fixed length keeps every substr below within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    if (!ParseWhole(text.substr(starts[p], lengths[p]), parts[p])) return false;
  const int y = parts[0], m = parts[1], d = parts[2];
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  // A date the calendar does not have (31 April, 29 February of a common year) rolls over.
  if (CivilFromTicks(TicksFromCivil(y, m, d, 0, 0, 0)) != CivilDate{y, m, d}) return false;
  day = y * 10000 + m * 100 + d;
  return true;
}

int64_t DailyCourse::DaysBetween(int32_t from, int32_t to) { return DayNumber(to) - DayNumber(from); }

void DailyCourse::Open(Engine& engine) {
  // Only the first Open records the level; on a repeat, currentLevel already holds kLevel and
  // would overwrite the player's choice.
  if (day == 0) chosenLevel = PurchaseManager::currentLevel.get();
  day = Today(engine);
  // In memory only: the saved choice stays the player's.
  PurchaseManager::currentLevel = kLevel;
  engine.LoadScene(kScene);
}

void DailyCourse::Close() {
  // Without this return, a Close with no open course would replace the current level with an old
  // chosenLevel, or 0.
  if (day == 0) return;
  day = 0;
  PurchaseManager::currentLevel = chosenLevel.get();
}

// The day stays set until Close, so the scene name is checked too.
bool DailyCourse::Playing(const Engine& engine) { return day != 0 && engine.activeSceneName() == kScene; }

}  // namespace sky
