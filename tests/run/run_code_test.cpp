// Run codes: every record survives the round trip, and anything that is not a whole code of
// this version is refused with a sentence for the player, never half read.
#include "run/run_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/pref_file_format.h"

namespace sky {
namespace {

// Thirty jumps, each a press and a release 25 steps later, 110 steps apart. The last release falls
// on step 40 + 29 * 110 + 25 = 3255, inside the 3600 steps; an input past the end would make the
// code undecodable. The seed has its top bit set, so a decoder that lost high bits would be
// noticed.
RunRecord TypicalRun() {
  RunRecord r;
  r.level = 10;
  r.character = 7;
  r.firstPlatform = 13;
  r.seed = 0xfedcba9876543210ull;
  r.drawn = 4321;
  r.courseTime = 12.345678;
  r.steps = 3600;
  r.score = 30;
  uint32_t step = 40;
  for (int jump = 0; jump < 30; ++jump) {
    r.inputs.push_back({RunInput::Kind::kPress, step});
    r.inputs.push_back({RunInput::Kind::kRelease, step + 25});
    step += 110;
  }
  return r;
}

TEST(RunCode, EveryRecordComesBackAsItWent) {
  std::vector<RunRecord> records;
  records.push_back(RunRecord{});  // no input at all: stood still until the chaser came
  records.push_back(TypicalRun());
  RunRecord daily = TypicalRun();
  daily.day = 20447;
  daily.buttonDead = true;
  daily.firstPlatform = -7;  // a value no template has: nothing is made, and that is kept
  // An input on the final step itself is still accepted; just those beyond it are refused.
  daily.inputs.push_back({RunInput::Kind::kCancel, 3600});
  records.push_back(daily);
  RunRecord sameStep;  // press and release in one step, and an input at step 0
  sameStep.steps = 1;
  sameStep.inputs = {{RunInput::Kind::kPress, 0}, {RunInput::Kind::kRelease, 0}, {RunInput::Kind::kPress, 1}};
  records.push_back(sameStep);
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string code = EncodeRunCode(records[i]);
    RunRecord back;
    // Differs from the typical run's level 10, so a decoder that left the field alone would fail
    // the comparison.
    back.level = 5;
    std::string why;
    ASSERT_TRUE(DecodeRunCode(code, back, why)) << why;
    EXPECT_EQ(back, records[i]);
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : code) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
  }
}

TEST(RunCode, ATypicalMinuteIsAFewHundredCharacters) {
  const std::string code = EncodeRunCode(TypicalRun());
  // The run has 60 inputs, so this allows fewer than five characters for each, with the header and
  // checksum included.
  EXPECT_LT(code.size(), 300u) << code;
}

TEST(RunCode, APastedCodeMayBeWrappedAndSpaced) {
  const std::string code = EncodeRunCode(TypicalRun());
  // The pieces are characters 0 to 19, 20 to 49 and the rest, so nothing but white space is added.
  const std::string wrapped = "  " + code.substr(0, 20) + "\n" + code.substr(20, 30) + " \r\n" + code.substr(50) + "\t";
  RunRecord back;
  std::string why;
  ASSERT_TRUE(DecodeRunCode(wrapped, back, why)) << why;
  EXPECT_EQ(back, TypicalRun());
}

// A code made by hand: the bytes as given, with a correct checksum, as text.
std::string Forge(std::string bytes) {
  const uint32_t crc = PrefFileFormat::Crc32(bytes);
  // The checksum goes last, lowest byte first, and covers the bytes before it.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Old bits run off the top of acc harmlessly: fewer than 6 are waiting when a byte arrives, so
    // at most 13 low bits matter, and the mask picks six of them.
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) out.push_back(kAlphabet[(acc >> (bits -= 6)) & 63]);
  }
  // Two or four bits are left when the byte count is not a multiple of three; zeros fill them up
  // to a last character. A header with three more bytes and the checksum is 22 bytes, or 176 bits:
  // 29 characters and 2 bits over, so 30 in all.
  if (bits) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

// Version 1, no flags, level 1, character 1, first platform 0, seed 0, drawn 0, clock 0.
std::string Header() { return std::string("\x01\x00\x01\x01\x00\x00\x00", 7) + std::string(8, '\0'); }

TEST(RunCode, DamagedAndForeignCodesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    std::string code;
    std::string says;  // part of the message
  };
  const std::string good = EncodeRunCode(TypicalRun());
  // The forged codes have a correct checksum, so their refusal must come from the field that is
  // wrong. Their strings are given explicit lengths because a plain literal would end at its first
  // zero byte. Numbers take seven bits a byte, lowest first: the press count 80 80 3c is 60 *
  // 16384 = 983040, far more than the few bytes present could hold.
  const std::vector<Case> cases = {
      {"empty", "", "There is no run code here"},
      {"only spaces", " \n ", "There is no run code here"},
      {"a word", "hello world", "damaged"},
      {"a link's punctuation", good.substr(0, 10) + "=" + good.substr(10), "character no run code uses"},
      {"cut short", good.substr(0, good.size() - 3), "damaged"},
      {"one too many", good + "A", "damaged"},
      {"far too long", std::string(RunRecord::kMaxCodeChars + 1, 'A'), "far longer"},
      {"a later version", Forge(std::string("\x02") + Header().substr(1) + std::string("\x00\x00\x00", 3)),
       "another version"},
      {"unknown flags", Forge(std::string("\x01\x80", 2) + Header().substr(2) + std::string("\x00\x00\x00", 3)),
       "settings this game does not know"},
      {"level 11", Forge(std::string("\x01\x00\x0b", 3) + Header().substr(3) + std::string("\x00\x00\x00", 3)),
       "level"},
      {"character 0", Forge(std::string("\x01\x00\x01\x00", 4) + Header().substr(4) + std::string("\x00\x00\x00", 3)),
       "character"},
      {"a press count of a million", Forge(Header() + std::string("\x10\x00\x80\x80\x3c", 5)),
       "counts more presses than it holds"},
      {"an absurd length", Forge(Header() + std::string("\xff\xff\xff\xff\x0f\x00\x00", 7)), "length"},
      {"a number past 64 bits",
       Forge(std::string("\x01\x00\x01\x01\x00", 5) + std::string(10, '\xff') + std::string("\x01", 1)),
       "too large"},
      {"a press after the end", Forge(Header() + std::string("\x02\x00\x01\x0c", 4)), "after the run's end"},
      {"a press of a fourth kind", Forge(Header() + std::string("\x02\x00\x01\x03", 4)), "unknown kind"},
      {"bytes after the last press", Forge(Header() + std::string("\x02\x00\x00\x07", 4)), "runs on past"},
      {"a clock that is not a time",
       Forge(std::string("\x01\x00\x01\x01\x00\x00\x00", 7) + std::string("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8) +
             std::string("\x00\x00\x00", 3)),
       "course clock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled beforehand so that a decoder writing fields before it has checked the whole code
    // would be caught by the last comparison.
    RunRecord out = TypicalRun();
    std::string why;
    EXPECT_FALSE(DecodeRunCode(c.code, out, why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_EQ(out, TypicalRun()) << "a refused code changed the record";
  }
}

TEST(RunCode, EveryCutAndEverySingleChangedCharacterIsCaught) {
  const std::string good = EncodeRunCode(TypicalRun());
  for (size_t n = 0; n < good.size(); ++n) {
    RunRecord out;
    std::string why;
    EXPECT_FALSE(DecodeRunCode(good.substr(0, n), out, why)) << "cut to " << n;
  }
  // The checksum sees every change of up to 32 bits in a row, and one character is six.
  for (size_t i = 0; i < good.size(); ++i)
    for (char c : std::string("AQgw_-9z")) {
      // Putting the same character back would leave a good code. The replacements all belong to
      // the alphabet, so the complaint has to be about damage and not about a foreign character.
      // In the last character some bits may be mere filler that no checksum covers, and a change
      // there must be refused as well.
      if (c == good[i]) continue;
      std::string bad = good;
      bad[i] = c;
      RunRecord out;
      std::string why;
      EXPECT_FALSE(DecodeRunCode(bad, out, why)) << "character " << i << " made " << c;
      EXPECT_NE(why.find("damaged"), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace sky
