// ParseWhole: the one rule for reading a whole number from a token (command lines, scenario
// scripts, saved timers): the whole token is the number, in range for T, with no sign the
// writer would not write ('+'), no spaces and nothing after it.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace sky {

template <class T>
bool ParseWhole(std::string_view s, T& out, int base = 10) {
  if (s.empty() || s.front() == '+') return false;
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (ec != std::errc{} || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

}  // namespace sky
