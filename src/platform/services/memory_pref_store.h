// MemoryPrefStore: a PrefStore that lives in memory only. The test double, and the store of
// the headless simulator when it is given no file. It remembers what was last flushed, so a
// simulated kill can drop the writes that never reached "disk", and it can keep a journal of
// writes and flushes so tests can check their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/pref_store.h"

namespace sky {

class MemoryPrefStore : public PrefStore {
 public:
  using Value = std::variant<int32_t, std::string>;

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

  bool Has(const std::string& key) const override;
  int32_t ReadInt(const std::string& key, int32_t fallback = 0) const override;
  void WriteInt(const std::string& key, int32_t value) override;
  std::string ReadText(const std::string& key) const override;
  void WriteText(const std::string& key, const std::string& text) override;
  bool Flush() override;

  int flushCount() const { return flushes_; }
  // Every stored key with its value, for the simulator's dump (the game never lists keys).
  const std::map<std::string, Value>& Entries() const { return values_; }

  // Journal of writes and flushes, off until switched on; switching it on starts it empty.
  void SetJournal(bool on);
  const std::vector<Event>& journal() const { return journal_; }
  std::vector<Event> TakeJournal();

  // What a process kill would leave: the values as of the last Flush().
  void DiscardUnflushed() { values_ = flushed_; }
  bool HasUnflushedWrites() const { return values_ != flushed_; }
  size_t size() const { return values_.size(); }

 private:
  void Record(Event e);

  std::map<std::string, Value> values_;
  std::map<std::string, Value> flushed_;
  std::vector<Event> journal_;
  bool journalOn_ = false;
  int flushes_ = 0;
};

// Readable journal entries in test failure messages.
void PrintTo(const MemoryPrefStore::Event& e, std::ostream* os);

}  // namespace sky
