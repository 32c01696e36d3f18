// libFuzzer entry point; the work is in FeedContentPack.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string wrong = sky::fuzz::FeedContentPack(data, size);
  if (!wrong.empty()) {
    std::fprintf(stderr, "content_pack: %s\n", wrong.c_str());
    std::abort();
  }
  return 0;
}
