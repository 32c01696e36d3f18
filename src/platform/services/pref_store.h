// PrefStore: the process-wide key-value store of saved progress (integers and texts).
// Writes are visible at once; Flush() makes every write so far durable.
//
// The base keeps the values, the reads and the writes; a store only says how the values
// reach its storage (Persist), so every store answers reads the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sky {

class Log;

class PrefStore {
 public:
  using Value = std::variant<int32_t, std::string>;
  using Values = std::map<std::string, Value>;
  // No real progress comes near this; a longer key or text is refused at the write, so it
  // can neither make every later save rewrite it nor make a file the reader rejects.
  static constexpr size_t kMaxEntryBytes = 64 * 1024;

  virtual ~PrefStore() = default;

  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  // 0 (or the given default) when absent or when the key holds a text.
  int32_t ReadInt(const std::string& key, int32_t fallback = 0) const;
  void WriteInt(const std::string& key, int32_t value);
  // Empty when absent or when the key holds an integer.
  std::string ReadText(const std::string& key) const;
  // A key or text above kMaxEntryBytes is refused (logged once): the old value stays.
  void WriteText(const std::string& key, const std::string& text);
  // Returns false when the data could not be made durable (the values stay in memory).
  bool Flush();
  // Waits until every flush so far has reached storage; false when the last write failed.
  // Stores that write inside Flush() have nothing to wait for.
  virtual bool Drain() { return true; }

  // Every stored key with its value, for dumps (the game never lists keys).
  const Values& Entries() const { return values_; }

 protected:
  // Refusals of oversized entries go to `log` when there is one.
  explicit PrefStore(Log* log = nullptr) : refusalLog_(log) {}

  // Makes `values` durable. `changed` is false when nothing changed since the last persist
  // that succeeded; a store may still have to write (to retry, or to mend what it found).
  virtual bool Persist(const Values& values, bool changed) = 0;
  // Every accepted write as the game made it, changed or not, in order.
  virtual void Wrote(const std::string& key, const Value& value) {}

  // For loading and for putting back what a kill would leave; no persist follows.
  Values& values() { return values_; }
  // The next Flush() persists even without a new write.
  void MarkChanged() { changed_ = true; }

 private:
  void Store(const std::string& key, Value value);
  bool Fits(const std::string& key, size_t textBytes);

  Log* refusalLog_;
  Values values_;
  bool changed_ = false;
  bool refusalLogged_ = false;
};

}  // namespace sky
