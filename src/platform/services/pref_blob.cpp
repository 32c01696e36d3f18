/*
 * Turns a map of saved values into one JSON text and back. Encoding percent-escapes keys and texts
 * before the JSON library sees them, so bytes that are not valid UTF-8 never reach it. Decoding
 * checks size, syntax, format name, version and the values object in turn, and stops with an empty
 * map at the first that fails. After that it goes entry by entry, keeping the good ones and
 * counting the bad, so a false result can still come with values.
 */
#include "platform/services/pref_blob.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace sky {

namespace {

using json = nlohmann::json;

constexpr std::string_view kFormat = "skyhop-prefs";
constexpr char kUpperHex[] = "0123456789ABCDEF";
// A real store is a few kilobytes; a huge text is junk, not progress.
constexpr size_t kMaxTextBytes = 8u << 20;

std::string Escape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (unsigned char c : raw) {
    // '%' is escaped as well because it starts every escape: "5%" becomes "5%25".
    if (c >= 0x20 && c < 0x7f && c != '%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kUpperHex[c >> 4];
      out += kUpperHex[c & 0xF];
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool UnescapePercent(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '%') {
      // Both digits must lie inside the text: for "%4", i + 2 equals the size 2, so it is refused.
      if (i + 2 >= in.size()) return false;
      int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi << 4 | lo);
      i += 2;
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string PrefBlob::Encode(const Values& values) {
  json v = json::object();
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      v[Escape(key)] = *i;
    else
      v[Escape(key)] = Escape(std::get<std::string>(value));
  }
  json doc = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(v)}};
  return doc.dump();
}

bool PrefBlob::Decode(std::string_view text, Values& out, std::string& error) {
  out.clear();
  if (text.size() > kMaxTextBytes) {
    error = "saved progress is " + std::to_string(text.size()) + " bytes, far more than any real store";
    return false;
  }
  // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
  json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "saved progress is not readable JSON";
    return false;
  }
  // The object test has to come first, since value() throws on any other JSON type.
  if (!doc.is_object() || doc.value("format", json()) != kFormat) {
    error = "saved progress is not in the skyhop-prefs format";
    return false;
  }
  // On a non-const object, [] inserts null for a missing key, so a missing version fails the
  // integer test below like a wrong one.
  const json& version = doc["version"];
  if (!version.is_number_integer()) {
    error = "saved progress has no version";
    return false;
  }
  if (version.get<int64_t>() != kVersion) {
    error = "saved progress has version " + version.dump() + ", this game reads version " + std::to_string(kVersion);
    return false;
  }
  auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) {
    error = "saved progress has no values";
    return false;
  }
  std::string bad;
  int badCount = 0;
  for (auto it = values->begin(); it != values->end(); ++it) {
    std::string key, textValue;
    bool ok = UnescapePercent(it.key(), key);
    const json& v = it.value();
    if (ok && v.is_number_integer()) {
      // Unsigned and signed 64-bit readings both land here; only the int32 range is ours.
      bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                         : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                               v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      // Without the separate unsigned test, 18446744073709551615 would convert to -1 and be taken
      // as a valid number.
      if (fits) {
        out[key] = static_cast<int32_t>(v.get<int64_t>());
        continue;
      }
    } else if (ok && v.is_string() && UnescapePercent(v.get_ref<const std::string&>(), textValue)) {
      out[key] = std::move(textValue);
      continue;
    }
    // Every bad entry is counted, but only the first three are named, each by at most 40 bytes of
    // its still escaped key.
    if (badCount++ < 3) bad += (bad.empty() ? "'" : ", '") + it.key().substr(0, 40) + "'";
  }
  if (badCount > 0) {
    error = "saved progress has " + std::to_string(badCount) + " unreadable " + (badCount == 1 ? "entry " : "entries ") + bad +
            (badCount > 3 ? ", ..." : "");
    return false;
  }
  return true;
}

}  // namespace sky
