#include "platform/services/arg_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sky {

bool ArgReader::Next() {
  if (next_ >= args_.size()) return false;
  option_ = args_[next_++];
  return true;
}

namespace {

// "--log" or "-h" after "--prefs" is a forgotten value, not a save named "--log"; "-" (standard
// input) and negative numbers are values. An empty argument is no value either: `--prefs ""`
// would otherwise fall back to the default save.
bool LooksLikeOption(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
}

}  // namespace

bool ArgReader::Text(std::string& out) {
  if (next_ >= args_.size() || args_[next_].empty() || LooksLikeOption(args_[next_]))
    return Fail(option_ + " needs a value");
  out = args_[next_++];
  return true;
}

bool ArgReader::Decimal(double& out, double min, double max) {
  std::string text;
  if (!Text(text)) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !std::isfinite(value) || value < min || value > max) {
    char range[64];
    std::snprintf(range, sizeof range, "a number from %g to %g", min, max);
    return Fail(option_ + " needs " + range + ", not '" + text + "'");
  }
  out = value;
  return true;
}

bool ArgReader::Choice(const std::vector<std::string>& choices, int& out) {
  std::string text;
  if (!Text(text)) return false;
  std::string all;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (text == choices[i]) {
      out = static_cast<int>(i);
      return true;
    }
    all += (i ? i + 1 == choices.size() ? " or " : ", " : "") + choices[i];
  }
  return Fail(option_ + " needs " + all + ", not '" + text + "'");
}

bool ArgReader::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

}  // namespace sky
