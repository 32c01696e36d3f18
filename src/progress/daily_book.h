// DailyBook: what the store keeps of the daily courses, one line a day under one text key:
//
//   DailyRuns = "20261225 14 3 AQAB…\n20261224 9 1 .\n"
//               (date, best score, tries, the best try's run code or ".")
//
// Only the last week is kept: reading drops older days (and days more than a week ahead, left
// by a clock that was set wrong), and every write leaves them out, so the store stays small.
// A line that does not read is dropped with one log line; the other days stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

class Log;
class PrefStore;

struct DailyEntry {
  int32_t day = 0;  // YYYYMMDD
  int32_t best = 0;
  int32_t tries = 0;
  std::string ghost;  // run code of the best try; empty for none
};

class DailyBook {
 public:
  static constexpr const char* kKey = "DailyRuns";
  static constexpr int kKeepDays = 7;
  // A longer code (a run of many minutes) is not kept as a ghost: the line would crowd the store.
  static constexpr size_t kMaxGhostChars = 4096;

  static DailyBook Read(const PrefStore& prefs, int32_t today, Log* log = nullptr);
  // Writes the kept days and flushes.
  void Write(PrefStore& prefs) const;

  // The day's entry, made when missing.
  DailyEntry& Day(int32_t day);
  const DailyEntry* Find(int32_t day) const;
  const std::vector<DailyEntry>& entries() const { return entries_; }
  // Reading left something out: old days or lines that did not read.
  bool dropped() const { return dropped_; }

  void CountTry(int32_t day) { ++Day(day).tries; }
  // For the run that holds the day's best: a score at least the kept best becomes it, with the
  // run's code as its ghost (none when the code is too long). False, and nothing changes, below.
  bool KeepBest(int32_t day, int32_t score, const std::string& code);

 private:
  std::vector<DailyEntry> entries_;
  int32_t today_ = 0;
  bool dropped_ = false;
};

}  // namespace sky
