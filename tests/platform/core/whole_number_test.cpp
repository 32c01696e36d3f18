/*
 * Runs one table of texts through ParseWhole for int32_t and for uint64_t, checking both the
 * answer and the output value.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/whole_number.h"

namespace sky {
namespace {

struct Token {
  const char* text;
  bool asInt32;
  bool asUint64;
};

// A token is a number only when all of it is, and only in the type's range.
TEST(ParseWhole, TakesTheWholeTokenOrNothing) {
  // The numbers sit at the edges of both ranges: 2147483648 is one too many for int32_t but fits
  // uint64_t, while -1 does the opposite.
  const Token cases[] = {
      {"0", true, true},
      {"2147483647", true, true},
      {"2147483648", false, true},
      {"-2147483648", true, false},
      {"-1", true, false},
      {"18446744073709551615", false, true},
      {"18446744073709551616", false, false},
      {"", false, false},
      {"+5", false, false},
      {" 5", false, false},
      {"5 ", false, false},
      {"12x", false, false},
      {"1e3", false, false},
      {"0x10", false, false},
  };
  for (const Token& t : cases) {
    SCOPED_TRACE(t.text);
    // No row has the value seven, so a refused text that wrote anything would show.
    int32_t i = 7;
    uint64_t u = 7;
    EXPECT_EQ(ParseWhole(t.text, i), t.asInt32);
    EXPECT_EQ(ParseWhole(t.text, u), t.asUint64);
    if (!t.asInt32) {
      EXPECT_EQ(i, 7) << "a refused token leaves the value alone";
    }
    if (!t.asUint64) {
      EXPECT_EQ(u, 7u) << "a refused token leaves the value alone";
    }
  }
}

}  // namespace
}  // namespace sky
