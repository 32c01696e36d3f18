/*
 * Decodes the input, encodes the values obtained and decodes that text again, expecting printable
 * output and equal values.
 */
#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "platform/services/pref_blob.h"

namespace sky::fuzz {

namespace {

// Accepts space to tilde, so a tab or newline fails; empty text passes.
bool Printable(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

}  // namespace

std::string FeedStoreBlob(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PrefBlob::Values values;
  std::string error;
  // A false result does not end the check, because the values salvaged from a damaged blob must
  // survive the round trip too.
  const bool whole = PrefBlob::Decode(text, values, error);
  if (!whole && error.empty()) return "a damaged blob came back without a reason";

  // Whatever could be read, whole or salvaged, is stored again exactly.
  const std::string again = PrefBlob::Encode(values);
  if (!Printable(again)) return "the blob written is not printable ASCII";
  PrefBlob::Values reread;
  std::string why;
  if (!PrefBlob::Decode(again, reread, why)) return "the blob just written does not read back: " + why;
  if (reread != values) return "the values read back differ from the ones written";
  return {};
}

}  // namespace sky::fuzz
