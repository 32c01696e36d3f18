// PrefStore: the process-wide key-value store of saved progress (integers and texts).
// Writes are visible at once; Flush() makes every write so far durable.
#pragma once

#include <cstdint>
#include <string>

namespace sky {

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual bool Has(const std::string& key) const = 0;
  // 0 (or the given default) when absent or when the key holds a text.
  virtual int32_t ReadInt(const std::string& key, int32_t fallback = 0) const = 0;
  virtual void WriteInt(const std::string& key, int32_t value) = 0;
  // Empty when absent or when the key holds an integer.
  virtual std::string ReadText(const std::string& key) const = 0;
  virtual void WriteText(const std::string& key, const std::string& text) = 0;
  // Returns false when the data could not be made durable (the values stay in memory).
  virtual bool Flush() = 0;
};

}  // namespace sky
