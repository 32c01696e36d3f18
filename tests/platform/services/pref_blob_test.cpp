/*
 * Sends int32_t and string values through PrefBlob::Encode and Decode, then feeds Decode damaged
 * text and checks its result, its error text and what it leaves in the output map. A false result
 * covers two outcomes here: text damaged as a whole leaves the map empty, while single bad entries
 * are dropped and the good ones kept. A caller therefore has to look at the map as well as at the
 * result.
 */
#include "platform/services/pref_blob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace sky {
namespace {

using Values = PrefBlob::Values;

TEST(PrefBlob, EveryValueRoundTripsAsPrintableAscii) {
  std::string allBytes;
  // The counter is an int because an eight-bit one would never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  Values values = {
      {"Coins", 120},
      {"Lowest", std::numeric_limits<int32_t>::min()},
      {"Highest", std::numeric_limits<int32_t>::max()},
      {"Zero", 0},
      {"Empty", std::string()},
      {"LastChestOpen", std::string("638000000000000000")},
      {"Looks like a number", std::string("42")},
      {"Escapes", std::string("100% \"quoted\" back\\slash %41 {}")},
      {"Every byte", allBytes},
      {std::string("key with \xc3\xa9 and \xff"), 7},
      {std::string("\n\t%"), std::string("\x00\x01", 2)},
  };
  std::string blob = PrefBlob::Encode(values);
  // 0x20 to 0x7e runs from space to tilde. Reading each byte as unsigned char makes a failure
  // print it as 0 to 255 where plain char is signed.
  for (unsigned char c : blob) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in " << blob;

  Values back;
  std::string error;
  ASSERT_TRUE(PrefBlob::Decode(blob, back, error)) << error;
  EXPECT_EQ(back, values);
  // A text that reads like a number stays a text, and the reverse.
  EXPECT_TRUE(std::holds_alternative<std::string>(back.at("Looks like a number")));
  EXPECT_TRUE(std::holds_alternative<int32_t>(back.at("Zero")));
}

TEST(PrefBlob, EmptyStoreRoundTrips) {
  // Starting with an entry proves that Decode clears the map; an empty one would pass even if
  // Decode never touched it.
  Values back = {{"stale", 1}};
  std::string error;
  ASSERT_TRUE(PrefBlob::Decode(PrefBlob::Encode({}), back, error)) << error;
  EXPECT_TRUE(back.empty());
}

TEST(PrefBlob, WholeDamageIsReportedAndReadsNothing) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "not readable JSON"},
      {"{\"format\":\"skyhop-prefs\",\"version\":1,\"values\":{\"Coins\":12", "not readable JSON"},
      {"garbage", "not readable JSON"},
      {"[1,2]", "not in the skyhop-prefs format"},
      {"{\"version\":1,\"values\":{}}", "not in the skyhop-prefs format"},
      {"{\"format\":\"other\",\"version\":1,\"values\":{}}", "not in the skyhop-prefs format"},
      {"{\"format\":\"skyhop-prefs\",\"values\":{}}", "no version"},
      {"{\"format\":\"skyhop-prefs\",\"version\":\"1\",\"values\":{}}", "no version"},
      {"{\"format\":\"skyhop-prefs\",\"version\":2,\"values\":{\"Coins\":1}}", "version 2"},
      {"{\"format\":\"skyhop-prefs\",\"version\":1}", "no values"},
      {"{\"format\":\"skyhop-prefs\",\"version\":1,\"values\":[]}", "no values"},
  };
  for (const Case& c : cases) {
    Values out = {{"stale", 1}};
    std::string error;
    EXPECT_FALSE(PrefBlob::Decode(c.text, out, error)) << c.text;
    // Only a fragment is matched, so the wording around the reason can change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    EXPECT_TRUE(out.empty()) << c.text;
  }
}

TEST(PrefBlob, DamagedEntriesAreSkippedAndTheRestKept) {
  // Nine entries are bad: five values that are no int32_t or string, two broken escapes, one key
  // that JSON decodes to a non-ASCII letter, and a list. 2147483648 and -2147483649 each lie one
  // step outside int32_t.
  std::string text = R"({"format":"skyhop-prefs","version":1,"values":{
      "Coins": 50, "Name": "Ann%20Lee",
      "Float": 1.5, "TooBig": 2147483648, "TooSmall": -2147483649, "Flag": true, "Null": null,
      "BadEscape": "%G1", "CutEscape": "ab%4", "Raw\u00e9": 3, "List": [1]}})";
  Values out;
  std::string error;
  EXPECT_FALSE(PrefBlob::Decode(text, out, error));
  EXPECT_EQ(out, (Values{{"Coins", 50}, {"Name", std::string("Ann Lee")}}));
  EXPECT_NE(error.find("9 unreadable entries"), std::string::npos) << error;
}

TEST(PrefBlob, OversizedTextIsRefused) {
  // 9 << 20 is 9437184 spaces. Blank text is no JSON either, so the check for "bytes" below shows
  // that the size was the reason.
  std::string huge(9u << 20, ' ');
  Values out;
  std::string error;
  EXPECT_FALSE(PrefBlob::Decode(huge, out, error));
  EXPECT_NE(error.find("bytes"), std::string::npos);
}

}  // namespace
}  // namespace sky
