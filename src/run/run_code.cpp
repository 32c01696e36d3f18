/*
 * Turns a RunRecord into shareable text and back. Encoding appends the fields to a byte string,
 * closes it with a checksum and spells the result six bits to a character. Decoding reverses the
 * spelling, compares version and checksum, then pulls the fields out through Reader. Nothing in
 * the bytes names a field, so the two functions must write and read them in the same order and
 * with the same number forms.
 */
#include "run/run_code.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/services/pref_file_format.h"

namespace sky {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr uint8_t kFlagButtonDead = 1;
constexpr uint8_t kFlagDaily = 2;

// Low seven bits go first, and a set top bit means another byte follows: 300 becomes 0xAC 0x02.
// Values below 128 take one byte.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint64_t Zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t Unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

std::string ToText(std::string_view bytes) {
  std::string out;
  // Rounds up to whole characters: one byte needs two, two bytes need three, three bytes need
  // four.
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Spent bits are never cleared: they drift upwards and out, and the mask with 63 picks only
    // the six wanted now.
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // The last two or four bits go to the top of a final character with zeros below them.
  // DecodeRunCode refuses a code whose padding is not zero.
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

// The inverse of kAlphabet, so its ranges must follow that string's order. Gives -1 for a
// character outside it.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Reads the bytes in order; the first problem sticks and later reads give 0.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  bool atEnd() const { return at_ == bytes_.size(); }
  void Fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
  }

  uint8_t Byte() {
    if (!ok()) return 0;
    if (at_ >= bytes_.size()) {
      Fail("it stops short");
      return 0;
    }
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint64_t Varint() {
    uint64_t v = 0;
    // Ten bytes at most: the tenth, at shift 63, has room for a single bit. A byte missing at the
    // end reads as 0 and so ends the number, which means the result counts only while ok() holds.
    for (int shift = 0; ok(); shift += 7) {
      const uint8_t b = Byte();
      if (shift == 63 && b > 1) Fail("it holds a number too large for any run");
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
      if (shift == 63) Fail("it holds a number too large for any run");
    }
    return 0;
  }
  // A varint that must not pass `max`.
  uint64_t Varint(uint64_t max, const char* what) {
    const uint64_t v = Varint();
    if (ok() && v > max) Fail(std::string("its ") + what + " is out of range");
    return ok() ? v : 0;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  std::string problem_;
};

}  // namespace

// Stricter than DecodeRunCode about blanks: a space or line break gives false here. Empty text
// gives true.
bool InRunCodeAlphabet(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return Sextet(c) >= 0; });
}

std::string EncodeRunCode(const RunRecord& r) {
  std::string b;
  b.push_back(static_cast<char>(RunRecord::kVersion));
  b.push_back(static_cast<char>((r.buttonDead ? kFlagButtonDead : 0) | (r.daily() ? kFlagDaily : 0)));
  b.push_back(static_cast<char>(r.level));
  b.push_back(static_cast<char>(r.character));
  PutVarint(b, Zigzag(r.firstPlatform));
  PutVarint(b, r.seed);
  PutVarint(b, r.drawn);
  // The clock's exact bit pattern is stored, low byte first, so decoding returns the same double
  // with no rounding.
  uint64_t clock = 0;
  std::memcpy(&clock, &r.courseTime, sizeof clock);  // (the web's library has no bit_cast)
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((clock >> (8 * i)) & 0xff));
  // Present only when the daily flag is set; the decoder relies on that flag to know whether a day
  // comes next.
  if (r.daily()) PutVarint(b, Zigzag(r.day));
  PutVarint(b, r.steps);
  PutVarint(b, Zigzag(r.score));
  PutVarint(b, r.inputs.size());
  uint32_t last = 0;
  for (const RunInput& in : r.inputs) {
    // Storing gaps keeps most inputs short: a release 30 steps after its press is 30 * 4 + 1 =
    // 121, one byte. The inputs must be in step order, or the unsigned difference wraps.
    PutVarint(b, (static_cast<uint64_t>(in.step - last) << 2) | static_cast<uint64_t>(in.kind));
    last = in.step;
  }
  const uint32_t crc = PrefFileFormat::Crc32(b);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
  return ToText(b);
}

bool DecodeRunCode(std::string_view code, RunRecord& out, std::string& why) {
  const auto damaged = [&why](const std::string& detail) {
    why = "This run code is damaged: " + detail + ".";
    return false;
  };
  if (code.size() > RunRecord::kMaxCodeChars) return damaged("it is far longer than any run's code");
  std::string bytes;
  bytes.reserve(code.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  size_t chars = 0;
  for (char c : code) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    const int v = Sextet(c);
    if (v < 0) return damaged("it holds a character no run code uses");
    // Counted apart from code.size(), because the skipped blanks must not affect the length check
    // below.
    ++chars;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  if (chars == 0) {
    why = "There is no run code here to watch.";
    return false;
  }
  // Leftover bits are the padding of the last character: a whole code leaves them zero.
  if (chars % 4 == 1 || (acc & ((1u << bits) - 1)) != 0) return damaged("it stops short or has a character too many");
  // Four checksum bytes and at least one of body, so that body[0] below exists.
  if (bytes.size() < 5) return damaged("it stops short");
  const std::string_view body(bytes.data(), bytes.size() - 4);
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[body.size() + i])) << (8 * i);
  // The version goes first so that a code of a later game says so, rather than "damaged".
  if (static_cast<uint8_t>(body[0]) != RunRecord::kVersion && PrefFileFormat::Crc32(body) == stored) {
    why = "This run code comes from another version of Skyhop, which records runs differently.";
    return false;
  }
  if (PrefFileFormat::Crc32(body) != stored) return damaged("a character is wrong, missing or one too many");

  Reader in(body);
  RunRecord r;
  in.Byte();  // the version, checked above
  const uint8_t flags = in.Byte();
  // An unknown flag could change the meaning of what follows, so the code is refused rather than
  // read without it.
  if (flags & ~(kFlagButtonDead | kFlagDaily)) in.Fail("it has settings this game does not know");
  r.buttonDead = flags & kFlagButtonDead;
  r.level = in.Byte();
  if (in.ok() && (r.level < 1 || r.level > 10)) in.Fail("its level is not one of the ten");
  r.character = in.Byte();
  if (in.ok() && (r.character < 1 || r.character > 9)) in.Fail("its character is not one of the nine");
  const int64_t first = Unzigzag(in.Varint());
  if (in.ok() && (first < INT32_MIN || first > INT32_MAX)) in.Fail("its first platform is out of range");
  r.firstPlatform = static_cast<int32_t>(first);
  r.seed = in.Varint();
  r.drawn = in.Varint(uint64_t{1} << 40, "course position");
  uint64_t clock = 0;
  for (int i = 0; i < 8; ++i) clock |= static_cast<uint64_t>(in.Byte()) << (8 * i);
  std::memcpy(&r.courseTime, &clock, sizeof clock);
  // Eight arbitrary bytes can spell a NaN or an infinity, and both are turned away here.
  if (in.ok() && !(std::isfinite(r.courseTime) && r.courseTime >= 0)) in.Fail("its course clock is not a time");
  if (flags & kFlagDaily) {
    const int64_t day = Unzigzag(in.Varint());
    // Day 0 means "not daily", so it contradicts the flag that brought us here.
    if (in.ok() && (day == 0 || day < INT32_MIN || day > INT32_MAX)) in.Fail("its day is out of range");
    r.day = static_cast<int32_t>(day);
  }
  r.steps = static_cast<uint32_t>(in.Varint(RunRecord::kMaxSteps, "length"));
  const int64_t score = Unzigzag(in.Varint());
  if (in.ok() && (score < 0 || score > RunRecord::kMaxSteps)) in.Fail("its score is out of range");
  r.score = static_cast<int32_t>(score);
  const uint64_t count = in.Varint(RunRecord::kMaxInputs, "number of presses");
  // Every input takes at least a byte: a count beyond what is left is a lie, not a reason
  // to reserve memory for it.
  if (in.ok() && count > body.size()) in.Fail("it counts more presses than it holds");
  if (in.ok()) r.inputs.reserve(static_cast<size_t>(count));
  uint64_t step = 0;
  for (uint64_t i = 0; i < count && in.ok(); ++i) {
    const uint64_t v = in.Varint();
    const uint64_t kind = v & 3;
    // Gaps add up to absolute steps again, and a gap of 0 puts two inputs in one step. The sum is
    // 64 bits wide: an accepted step is at most 2^24 and a gap is below 2^62, so it cannot wrap
    // before it is compared.
    step += v >> 2;
    if (!in.ok()) break;
    if (kind > 2) in.Fail("it holds a press of an unknown kind");
    else if ((v >> 2) > r.steps || step > r.steps) in.Fail("a press comes after the run's end");
    else r.inputs.push_back({static_cast<RunInput::Kind>(kind), static_cast<uint32_t>(step)});
  }
  if (in.ok() && !in.atEnd()) in.Fail("it runs on past its last press");
  if (!in.ok()) return damaged(in.problem());
  // The only write to out, reached after every check, so a failed decode leaves the caller's
  // record as it was.
  out = std::move(r);
  return true;
}

// Takes the last "watch=" and stops at the next & or #: "?watch=AQAB&x=1" gives "AQAB". With
// neither after it, the code runs to the end of the text.
std::string_view CodeInLink(std::string_view text) {
  const size_t at = text.rfind("watch=");
  if (at == std::string_view::npos) return text;
  std::string_view code = text.substr(at + 6);
  return code.substr(0, code.find_first_of("&#"));
}

}  // namespace sky
