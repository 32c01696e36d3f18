#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "run/run_code.h"

namespace sky::fuzz {

std::string FeedRunCode(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RunRecord sentinel;
  sentinel.level = 7;
  sentinel.inputs = {{RunInput::Kind::kCancel, 3}};
  RunRecord out = sentinel;
  std::string why;
  if (!DecodeRunCode(text, out, why)) {
    if (why.empty()) return "a refused code came back without a reason";
    if (!(out == sentinel)) return "a refused code changed the record";
    return "";
  }
  // A code that reads is a whole record: written again it reads back the same.
  RunRecord again;
  if (!DecodeRunCode(EncodeRunCode(out), again, why)) return "a record read from a code does not read again: " + why;
  if (!(again == out)) return "a record read from a code changed on the way round";
  return "";
}

}  // namespace sky::fuzz
