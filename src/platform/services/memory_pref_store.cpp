#include "platform/services/memory_pref_store.h"

#include <utility>

namespace sky {

bool MemoryPrefStore::Has(const std::string& key) const { return values_.count(key) != 0; }

int32_t MemoryPrefStore::ReadInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

void MemoryPrefStore::WriteInt(const std::string& key, int32_t value) {
  values_[key] = value;
  Record({"write", key, value});
}

std::string MemoryPrefStore::ReadText(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string{};
}

void MemoryPrefStore::WriteText(const std::string& key, const std::string& text) {
  values_[key] = text;
  Record({"write", key, text});
}

bool MemoryPrefStore::Flush() {
  flushed_ = values_;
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
  if (!e.key.empty() || e.value.index() != 0) *os << ", \"" << e.key << '"';
  if (const int32_t* i = std::get_if<int32_t>(&e.value)) *os << ", " << *i;
  if (const std::string* s = std::get_if<std::string>(&e.value)) *os << ", \"" << *s << '"';
  *os << '}';
}

}  // namespace sky
