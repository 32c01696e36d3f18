// libFuzzer entry point; the work is in FeedRunCode.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string wrong = sky::fuzz::FeedRunCode(data, size);
  if (!wrong.empty()) {
    std::fprintf(stderr, "run_code: %s\n", wrong.c_str());
    std::abort();
  }
  return 0;
}
