// ArgReader: walks a program's command line one option at a time and reads the option's value,
// so every program words its mistakes the same way ("--seed needs a whole number, not 'x'").
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/whole_number.h"

namespace sky {

class ArgReader {
 public:
  explicit ArgReader(std::vector<std::string> args) : args_(std::move(args)) {}

  // Moves to the next option; false when there are no more.
  bool Next();
  bool Is(const char* name) const { return option_ == name; }
  const std::string& option() const { return option_; }

  // The option's value: the next argument. False, with the error set, when there is none or
  // the next argument is empty or itself an option.
  bool Text(std::string& out);
  // A whole number from `min` to `max`.
  template <class T>
  bool Number(T& out, T min, T max);
  // A decimal number from `min` to `max`.
  bool Decimal(double& out, double min, double max);
  // One of `choices`; `out` is its index.
  bool Choice(const std::vector<std::string>& choices, int& out);

  // Records the first mistake and returns false, for `return reader.Fail(...)`.
  bool Fail(std::string message);
  bool FailUnknown() { return Fail("unknown option '" + option_ + "'"); }
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string> args_;
  size_t next_ = 0;
  std::string option_;
  std::string error_;
};

template <class T>
bool ArgReader::Number(T& out, T min, T max) {
  std::string text;
  if (!Text(text)) return false;
  T value{};
  if (!ParseWhole(text, value) || value < min || value > max) {
    const bool any = min <= T{0} && max == std::numeric_limits<T>::max();
    const std::string range = any ? "a whole number" : "a number from " + std::to_string(min) + " to " + std::to_string(max);
    return Fail(option_ + " needs " + range + ", not '" + text + "'");
  }
  out = value;
  return true;
}

}  // namespace sky
