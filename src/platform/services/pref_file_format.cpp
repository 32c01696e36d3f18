/*
 * Writes saved values as lines of text closed by an entry count and a checksum, and reads such
 * bytes back all or nothing. Decode works from the outside in: it checks the header, finds the
 * last line, verifies the checksum of everything before it, and only then parses entries. Keys and
 * texts pass through a matching pair of escape functions that leave no space or newline in them,
 * which is what lets Decode split lines and fields on those two bytes alone.
 */
#include "platform/services/pref_file_format.h"

#include <array>
#include <charconv>
#include <utility>

namespace sky {

namespace {

constexpr std::string_view kHeader = "skyhop-prefs 1\n";
constexpr char kHex[] = "0123456789abcdef";

// A space is not plain because it separates the fields of a line: the key "a b" is written as
// a\x20b.
bool IsPlain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '\\'; }

void AppendEscaped(std::string& out, std::string_view raw) {
  for (unsigned char c : raw) {
    if (IsPlain(c)) {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (IsPlain(c)) {
      out += static_cast<char>(c);
      continue;
    }
    if (c != '\\' || i + 1 >= in.size()) return false;
    char kind = in[++i];
    if (kind == '\\') {
      out += '\\';
    } else if (kind == 'x' && i + 2 < in.size()) {
      // i stands on the 'x' here, so the digits are the next two characters; the condition above
      // made sure both exist.
      int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>((hi << 4) | lo);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Whole-token number parsing: no sign the writer would not write, no trailing junk.
template <class T>
bool ParseNumber(std::string_view s, T& out, int base = 10) {
  if (s.empty() || s.front() == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  // A number out of range for T sets ec, and leftover characters leave end short of the token:
  // "12x" stops at the x and is refused.
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

uint32_t PrefFileFormat::Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Each table entry is the result of eight one-bit steps, lowest bit first, so the loop over
      // the bytes needs one lookup per byte.
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string PrefFileFormat::Encode(const PrefStore::Values& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      out += "i ";
      AppendEscaped(out, key);
      out += ' ';
      out += std::to_string(*i);
    } else {
      out += "t ";
      AppendEscaped(out, key);
      out += ' ';
      AppendEscaped(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  // Taken before the end line is added, so it covers the header and all entries, the same span
  // Decode checks.
  uint32_t crc = Crc32(out);
  char crcText[9];
  // Highest digit first and always eight digits: 0xAB becomes 000000ab, the width Decode insists
  // on.
  for (int k = 0; k < 8; ++k) crcText[k] = kHex[(crc >> (28 - 4 * k)) & 0xFu];
  crcText[8] = '\0';
  out += "end " + std::to_string(values.size()) + ' ' + crcText + '\n';
  return out;
}

bool PrefFileFormat::Decode(std::string_view bytes, PrefStore::Values& values, std::string& why) {
  auto fail = [&why, &values](std::string reason) {
    values.clear();
    why = std::move(reason);
    return false;
  };
  values.clear();
  if (bytes.empty()) return fail("empty file");
  if (bytes.substr(0, kHeader.size()) != kHeader) {
    if (bytes.size() < kHeader.size() && kHeader.substr(0, bytes.size()) == bytes)
      return fail("truncated");
    return fail("unrecognised header");
  }
  if (bytes.back() != '\n') return fail("truncated");
  // The end line is the last line, and it cannot be the header.
  size_t trailerStart = bytes.rfind('\n', bytes.size() - 2) + 1;
  // The search skipped the final newline and found the one before the end line. In a file holding
  // just the header there is none, so npos + 1 gives 0 and the size test below refuses it.
  std::string_view body = bytes.substr(0, trailerStart);
  std::string_view trailer = bytes.substr(trailerStart, bytes.size() - 1 - trailerStart);
  if (trailerStart < kHeader.size() || trailer.substr(0, 4) != "end ")
    return fail("no end line, cut short?");
  trailer.remove_prefix(4);
  size_t space = trailer.find(' ');
  uint64_t count = 0;
  uint32_t crc = 0;
  // For "2 0012abcd" the space is at 1 and the size is 10, which leaves exactly 8 digits.
  if (space == std::string_view::npos || !ParseNumber(trailer.substr(0, space), count) ||
      trailer.size() - space - 1 != 8 || !ParseNumber(trailer.substr(space + 1), crc, 16))
    return fail("malformed end line");
  if (Crc32(body) != crc) return fail("checksum mismatch");

  std::string_view rest = body.substr(kHeader.size());
  size_t lineNo = 1;
  std::string key, text;
  while (!rest.empty()) {
    ++lineNo;
    // The body ends in a newline, so one is always found here and eol + 1 cannot wrap.
    size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol + 1);
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    // Exactly two spaces, the first right after a one-letter type. An empty text still passes, as
    // its line just ends with the second space.
    bool shaped = s1 == 1 && s2 != std::string_view::npos &&
                  line.find(' ', s2 + 1) == std::string_view::npos;
    if (!shaped || !Unescape(line.substr(s1 + 1, s2 - s1 - 1), key))
      return fail("bad entry on line " + std::to_string(lineNo));
    std::string_view field = line.substr(s2 + 1);
    PrefStore::Value value;
    int32_t number = 0;
    if (line[0] == 'i' && ParseNumber(field, number)) {
      value = number;
    } else if (line[0] == 't' && Unescape(field, text)) {
      value = text;
    } else {
      return fail("bad entry on line " + std::to_string(lineNo));
    }
    // emplace refuses an existing key, so a repeat fails even when its two spellings differ, such
    // as A and \x41.
    if (!values.emplace(key, std::move(value)).second)
      return fail("key repeated on line " + std::to_string(lineNo));
  }
  if (values.size() != count) return fail("entry count does not match");
  return true;
}
}  // namespace sky
