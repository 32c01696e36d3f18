// The autoplay options both programs take: --autoplay RUNS, --level L, --skill S, --print-codes.
#pragma once

#include <string>

#include "autoplay/autoplay.h"

namespace sky {

class ArgReader;

struct AutoplayOptions {
  int runs = 0;  // 0: no autoplay
  AutoplaySettings settings;
  std::string botOnly;  // the first bot-only option given (--level, --skill, --print-codes), for the check
};

// True when the reader's current option is one of these; `ok` is false when its value is bad.
bool TakeAutoplayOption(ArgReader& reader, AutoplayOptions& out, bool& ok);
// After the last option: false, with the reader's error set, when a bot-only option came
// without --autoplay (it would otherwise be ignored without a word).
bool CheckAutoplayOptions(ArgReader& reader, const AutoplayOptions& options);
extern const char* const kAutoplayUsage;

}  // namespace sky
