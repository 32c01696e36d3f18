/*
 * Turns the stored text into day entries, lets callers change them in memory, and turns them back
 * into text. Read splits the text at newlines, ReadLine checks the shape of each line and Kept its
 * date; Write applies Kept again with the date Read left in `today_`. Nothing reaches the store
 * until Write is called.
 */
#include "progress/daily_book.h"

#include <sstream>
#include <string_view>

#include "platform/core/whole_number.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "run/daily_course.h"
#include "run/run_code.h"

namespace sky {

namespace {

// Holds the place of the fourth word: without it "20261225 14 3 " splits into three words and
// ReadLine turns it down.
constexpr std::string_view kNoGhost = ".";

bool ReadNumber(std::string_view word, int32_t& out) { return ParseWhole(word, out) && out >= 0; }

// "20261225 14 3 CODE"; false for anything else.
bool ReadLine(std::string_view line, DailyEntry& e) {
  std::string_view words[4];
  size_t n = 0;
  while (!line.empty()) {
    const size_t space = line.find(' ');
    // Tested before the store into `words`, so a fifth word fails the line instead of running past
    // the array.
    if (n == 4) return false;
    words[n++] = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  }
  if (n != 4 || !ReadNumber(words[0], e.day) || !ReadNumber(words[1], e.best) || !ReadNumber(words[2], e.tries))
    return false;
  int32_t checked = 0;
  // The number must come back unchanged from a trip through date text, or the line fails.
  if (!DailyCourse::ParseDate(DailyCourse::DateText(e.day), checked) || checked != e.day) return false;
  if (words[3] == kNoGhost) {
    e.ghost.clear();
  } else if (words[3].size() <= DailyBook::kMaxGhostChars && InRunCodeAlphabet(words[3])) {
    e.ghost = std::string(words[3]);
  } else {
    return false;
  }
  return true;
}

// Both ends count: on 20261225 the days 20261218 to 20270101 are kept.
bool Kept(int32_t day, int32_t today) {
  const int64_t age = DailyCourse::DaysBetween(day, today);
  return age <= DailyBook::kKeepDays && age >= -DailyBook::kKeepDays;
}

}  // namespace

DailyBook DailyBook::Read(const PrefStore& prefs, int32_t today, Log* log) {
  DailyBook book;
  book.today_ = today;
  const std::string text = prefs.ReadText(kKey);
  std::string_view rest = text;
  int unreadable = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty()) continue;
    DailyEntry e;
    // The first kept line of a day wins; a repeat counts as unreadable.
    if (!ReadLine(line, e) || book.Find(e.day)) {
      ++unreadable;
      book.dropped_ = true;
    } else if (!Kept(e.day, today)) {
      book.dropped_ = true;
    } else {
      book.entries_.push_back(std::move(e));
    }
  }
  if (unreadable > 0 && log)
    log->Write("DailyBook: " + std::to_string(unreadable) + " unreadable line(s) of " + kKey + " dropped");
  return book;
}

void DailyBook::Write(PrefStore& prefs) const {
  std::ostringstream text;
  for (const DailyEntry& e : entries_) {
    if (!Kept(e.day, today_)) continue;
    text << e.day << ' ' << e.best << ' ' << e.tries << ' ' << (e.ghost.empty() ? kNoGhost : e.ghost) << '\n';
  }
  // With no key and nothing to keep, no empty key is made; an existing key is still overwritten
  // with empty text.
  if (!prefs.Has(kKey) && text.str().empty()) return;
  prefs.WriteText(kKey, text.str());
  prefs.Flush();
}

DailyEntry& DailyBook::Day(int32_t day) {
  for (DailyEntry& e : entries_)
    if (e.day == day) return e;
  // Growing the vector can move its entries, so a reference from an earlier call may not outlive a
  // newly added day.
  entries_.push_back({day, 0, 0, {}});
  return entries_.back();
}

const DailyEntry* DailyBook::Find(int32_t day) const {
  for (const DailyEntry& e : entries_)
    if (e.day == day) return &e;
  return nullptr;
}

bool DailyBook::KeepBest(int32_t day, int32_t score, const std::string& code) {
  DailyEntry& e = Day(day);
  if (score < e.best) return false;
  e.best = score;
  // A tie gets here too and replaces the ghost. An unusable code clears it, as the old ghost
  // belongs to an earlier try.
  e.ghost = code.size() <= kMaxGhostChars && InRunCodeAlphabet(code) ? code : std::string();
  return true;
}

}  // namespace sky
