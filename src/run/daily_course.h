// DailyCourse: the course of the day. Everyone playing on the same local date gets the same
// course: level 1's rules (open to every player from the first launch, so the day's scores
// compare) on a course whose seed comes from the date alone.
//
// Opening it remembers the day for the runs that follow (Play again stays on it) until a menu
// comes back; the player's chosen level is put back then. Its runs score for level 1, as any
// level 1 run does, and keep the day's best and tries in DailyBook.
//
//   DailyCourse::Open(engine);             // the Daily button
//   DailyCourse::SeedOf(20261225);         // the same number on every device
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/process_state.h"

namespace sky {

class Engine;

class DailyCourse {
 public:
  static constexpr int kLevel = 1;
  static constexpr const char* kScene = "Level01";

  // The open daily course's date as YYYYMMDD; 0 when none is open.
  static inline ClassValue<int32_t> day{0};
  // The level the player had chosen before, put back on Close().
  static inline ClassValue<int32_t> chosenLevel{0};

  // The local date of a clock reading, as YYYYMMDD.
  static int32_t DayOf(uint64_t ticks);
  static int32_t Today(const Engine& engine);
  // A well-mixed seed from the date only: neighbouring days share nothing.
  static uint64_t SeedOf(int32_t day);
  // "2026-12-25".
  static std::string DateText(int32_t day);
  // A real calendar date written YYYY-MM-DD (years 1 … 9999), nothing around it.
  static bool ParseDate(std::string_view text, int32_t& day);
  // Whole days from `from` to `to` (negative when `to` is earlier).
  static int64_t DaysBetween(int32_t from, int32_t to);

  // Today's course, loaded at the end of the frame.
  static void Open(Engine& engine);
  // Back to the player's own level; nothing when no daily course is open.
  static void Close();
  // The scene on screen is the open daily course.
  static bool Playing(const Engine& engine);
};

}  // namespace sky
