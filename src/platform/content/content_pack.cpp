/*
 * Splits one downloaded block of bytes into named files without copying their contents. Read
 * checks the magic, decodes the header length and parses the JSON header, then walks the listed
 * files with a running offset to where the next one's bytes begin. The views it hands out point
 * into the caller's buffer, which must outlive them.
 */
#include "platform/content/content_pack.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace sky {

namespace {

constexpr std::string_view kMagic = "SKYPACK1";

// Relative, no empty, "." or ".." part, no backslash: the file lands inside the content folder.
bool SafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  size_t at = 0;
  // The <= gives a trailing slash one more round: for "a/" the second pass starts at 2, the size,
  // and refuses the empty part.
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

bool ContentPack::Read(std::string_view pack, std::vector<File>& files, std::string& error) {
  files.clear();
  const size_t head = kMagic.size() + 4;
  if (pack.size() < head || pack.substr(0, kMagic.size()) != kMagic) {
    error = "not a content pack";
    return false;
  }
  uint32_t length = 0;
  // Starts at the last byte because the length is little-endian: hex bytes 10 01 00 00 give 0x110,
  // or 272. The cast keeps bytes above 127 from being sign-extended.
  for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(pack[kMagic.size() + i]);
  if (length > pack.size() - head) {
    error = "the pack's header runs past its end";
    return false;
  }
  // Parsed from a string, as every other document is, so the parser is built once.
  const std::string text(pack.substr(head, length));
  auto header = nlohmann::json::parse(text, nullptr, false);
  if (header.is_discarded() || !header.is_object() || !header.contains("files") || !header["files"].is_array()) {
    error = "the pack's header is not a list of files";
    return false;
  }
  // Filled aside and handed over whole: a pack refused half-way hands over nothing.
  std::vector<File> read;
  size_t at = head + length;
  for (const auto& f : header["files"]) {
    if (!f.is_object() || !f.contains("path") || !f["path"].is_string() || !f.contains("size") ||
        !f["size"].is_number_unsigned()) {
      error = "a file of the pack has no path or size";
      return false;
    }
    std::string path = f["path"].get<std::string>();
    if (!SafePath(path)) {
      error = "the pack names a file outside the content: " + path;
      return false;
    }
    const uint64_t size = f["size"].get<uint64_t>();
    // Subtracting cannot wrap, since the offset never passes the end, while adding a huge 64-bit
    // size to it could.
    if (size > pack.size() - at) {
      error = "the pack ends inside " + path;
      return false;
    }
    read.push_back({std::move(path), pack.substr(at, static_cast<size_t>(size))});
    at += static_cast<size_t>(size);
  }
  if (at != pack.size()) {
    error = "the pack holds more than its header lists";
    return false;
  }
  files = std::move(read);
  return true;
}

}  // namespace sky
