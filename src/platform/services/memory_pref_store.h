// MemoryPrefStore: a PrefStore that lives in memory only. The test double, and the store of
// the headless simulator when it is given no file. It remembers what was last flushed, so a
// simulated kill can drop the writes that never reached "disk", and it can keep a journal of
// writes and flushes so tests can check their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/pref_store.h"

namespace sky {

class MemoryPrefStore : public PrefStore {
 public:
  // One journal entry: {"write", key, value} or {"flush"}.
  struct Event {
    using Payload = std::variant<std::monostate, int32_t, std::string>;
    Event(std::string o, std::string k = {}, Payload v = {})
        : op(std::move(o)), key(std::move(k)), value(std::move(v)) {}
    std::string op;
    std::string key;
    Payload value;
    friend bool operator==(const Event&, const Event&) = default;
  };

  // Refused oversized entries are logged to `log` when one is given.
  explicit MemoryPrefStore(Log* log = nullptr) : PrefStore(log) {}

  int flushCount() const { return flushes_; }
  // Takes every value of `other`, as already flushed.
  void CopyFrom(const PrefStore& other) {
    values() = other.Entries();
    flushed_ = other.Entries();
  }

  // Journal of writes and flushes, off until switched on; switching it on starts it empty.
  void SetJournal(bool on);
  const std::vector<Event>& journal() const { return journal_; }
  std::vector<Event> TakeJournal();

  // What a process kill would leave: the values as of the last Flush().
  void DiscardUnflushed() { values() = flushed_; }
  bool HasUnflushedWrites() const { return Entries() != flushed_; }
  size_t size() const { return Entries().size(); }

 private:
  bool Persist(const Values& values, bool changed) override;
  void Wrote(const std::string& key, const Value& value) override;
  void Record(Event e);

  Values flushed_;
  std::vector<Event> journal_;
  bool journalOn_ = false;
  int flushes_ = 0;
};

// Readable journal entries in test failure messages.
void PrintTo(const MemoryPrefStore::Event& e, std::ostream* os);

}  // namespace sky
