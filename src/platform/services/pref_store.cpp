/*
 * Holds saved values in one map that all reads and writes go through. A write passes the size
 * check, is reported to the subclass through Wrote, and then changes the map and sets the changed
 * mark only if the value differs. Flush hands the map and the mark to Persist and clears the mark
 * only on success, so after a failure the next flush still counts as changed.
 */
#include "platform/services/pref_store.h"

#include <utility>

#include "platform/services/log.h"

namespace sky {

int32_t PrefStore::ReadInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

std::string PrefStore::ReadText(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string{};
}

void PrefStore::WriteInt(const std::string& key, int32_t value) {
  // An integer has no text to measure, so only the key's length can refuse it.
  if (Fits(key, 0)) Store(key, value);
}

void PrefStore::WriteText(const std::string& key, const std::string& text) {
  if (Fits(key, text.size())) Store(key, text);
}

bool PrefStore::Fits(const std::string& key, size_t textBytes) {
  if (key.size() <= kMaxEntryBytes && textBytes <= kMaxEntryBytes) return true;
  if (refusalLog_ && !refusalLogged_) {
    std::string shown;
    for (char c : key.substr(0, 40)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    refusalLog_->Problem("Saved progress: refused to store '" + shown + "' (" +
                       std::to_string(key.size() > textBytes ? key.size() : textBytes) + " bytes; an entry holds at most " +
                       std::to_string(kMaxEntryBytes) + "); further refusals are not logged");
  }
  refusalLogged_ = true;
  return false;
}

void PrefStore::Store(const std::string& key, Value value) {
  Wrote(key, value);
  auto it = values_.find(key);
  // Equality includes the type: text "5" over integer 5 is a change.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  changed_ = true;
}

bool PrefStore::Flush() {
  if (!Persist(values_, changed_)) return false;
  changed_ = false;
  return true;
}

}  // namespace sky
