// The autoplay options both programs take: --autoplay RUNS, --level L, --skill S.
#pragma once

#include "autoplay/autoplay.h"

namespace sky {

class ArgReader;

struct AutoplayOptions {
  int runs = 0;  // 0: no autoplay
  AutoplaySettings settings;
};

// True when the reader's current option is one of these; `ok` is false when its value is bad.
bool TakeAutoplayOption(ArgReader& reader, AutoplayOptions& out, bool& ok);
extern const char* const kAutoplayUsage;

}  // namespace sky
