/*
 * Keeps flushed progress as a second copy of the values inside the object and, while the journal
 * is on, appends an event for each accepted write and each flush in the order they happen.
 */
#include "platform/services/memory_pref_store.h"

#include <utility>

namespace sky {

void MemoryPrefStore::Wrote(const std::string& key, const Value& value) {
  std::visit([&](const auto& v) { Record({"write", key, v}); }, value);
}

bool MemoryPrefStore::Persist(const Values& values, bool) {
  flushed_ = values;
  ++flushes_;
  Record({"flush"});
  return true;
}

void MemoryPrefStore::SetJournal(bool on) {
  journalOn_ = on;
  journal_.clear();
}

std::vector<MemoryPrefStore::Event> MemoryPrefStore::TakeJournal() {
  std::vector<Event> out;
  out.swap(journal_);
  return out;
}

void MemoryPrefStore::Record(Event e) {
  if (journalOn_) journal_.push_back(std::move(e));
}

void PrintTo(const MemoryPrefStore::Event& e, std::ostream* os) {
  *os << '{' << e.op;
  // A write prints its key even when that key is empty; a flush has neither key nor value and
  // prints as {flush}.
  if (!e.key.empty() || e.value.index() != 0) *os << ", \"" << e.key << '"';
  if (const int32_t* i = std::get_if<int32_t>(&e.value)) *os << ", " << *i;
  if (const std::string* s = std::get_if<std::string>(&e.value)) *os << ", \"" << *s << '"';
  *os << '}';
}

}  // namespace sky
