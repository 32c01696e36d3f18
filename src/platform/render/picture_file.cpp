#include "platform/render/picture_file.h"

#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <filesystem>
#include <utility>
#include <vector>

namespace sky {

namespace {

// stb_image's reasons are short codes; these are what they mean to whoever made the file.
std::string InWords(const char* reason) {
  const std::string_view r = reason ? reason : "";
  for (std::string_view code : {"bad png sig", "unknown image type"}) {
    if (r == code) return "it is not a PNG file";
  }
  for (std::string_view code : {"outofdata", "read past buffer", "not enough pixels", "no IDAT"}) {
    if (r == code) return "it is cut short: its pixel data ends too soon";
  }
  if (r == "outofmem") return "there is not enough memory to decode it";
  for (std::string_view code : {"1/2/4/8/16-bit only", "bad ctype", "bad interlace method", "bad comp method",
                                "bad filter method"}) {
    if (r == code) return "it uses a kind of PNG that is not read";
  }
  if (r == "0-pixel image" || r == "invalid width") return "it has no pixels";
  return "its data is damaged";
}

// stb_image trusts each chunk's length: it makes room for an image data chunk before finding
// the file too short for it (up to 2 GiB for a few bytes), and it copies an empty chunk met
// before its buffer exists through a null pointer. No encoder writes either, so a file with
// one is refused before stb reads it. Empty means no problem.
std::string ChunkProblem(const unsigned char* data, size_t size) {
  size_t at = 8;  // past the signature
  while (at + 8 <= size) {
    const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                            (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
    if (length > size - at - 8) return "it is cut short: a chunk is longer than the rest of the file";
    if (length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0) {
      return "its data is damaged: it has an empty image data chunk";
    }
    at += 12 + static_cast<size_t>(length);
  }
  return {};
}

}  // namespace

void PictureFile::Pixels::Free::operator()(unsigned char* p) const { stbi_image_free(p); }

bool PictureFile::Decode(const unsigned char* data, size_t size, Pixels& out, std::string& error) {
  out = Pixels{};
  if (!data || size == 0) {
    error = "it is empty";
    return false;
  }
  if (size > kMaxFileBytes || size > static_cast<size_t>(INT32_MAX)) {
    error = "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  int w = 0, h = 0, comp = 0;
  const int length = static_cast<int>(size);
  if (!stbi_info_from_memory(data, length, &w, &h, &comp)) {
    error = InWords(stbi_failure_reason());
    return false;
  }
  if (w <= 0 || h <= 0) {
    error = "it has no pixels";
    return false;
  }
  if (w > kMaxSide || h > kMaxSide) {
    error = "it is " + std::to_string(w) + " × " + std::to_string(h) + " pixels, larger than the " +
            std::to_string(kMaxSide) + " × " + std::to_string(kMaxSide) + " a picture may be";
    return false;
  }
  if (std::string problem = ChunkProblem(data, size); !problem.empty()) {
    error = std::move(problem);
    return false;
  }
  unsigned char* px = stbi_load_from_memory(data, length, &w, &h, &comp, 4);
  if (!px) {
    error = InWords(stbi_failure_reason());
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.reset(px);
  return true;
}

bool PictureFile::Read(const std::string& path, Pixels& out, std::string& error) {
  out = Pixels{};
  std::error_code ec;
  // Only a regular file: a FIFO or a device would hang or never end.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "picture " + path + ": " + (std::filesystem::exists(path, ec) ? "it is not a regular file" : "there is no such file");
    return false;
  }
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec || bytes > kMaxFileBytes) {
    error = "picture " + path + ": " +
            (ec ? "its size cannot be read" : "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    return false;
  }
  std::vector<unsigned char> data(static_cast<size_t>(bytes));
  std::ifstream in(path, std::ios::binary);
  if (!in || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    error = "picture " + path + ": it cannot be read";
    return false;
  }
  if (!Decode(data.data(), data.size(), out, error)) {
    error = "picture " + path + ": " + error;
    return false;
  }
  return true;
}

bool PictureFile::ReadForDrawing(const std::string& path, Pixels& out, std::string& error) {
  if (!Read(path, out, error)) return false;
  BleedEdges(out);
  return true;
}

void PictureFile::BleedEdges(Pixels& pixels) {
  const int w = pixels.width, h = pixels.height;
  unsigned char* px = pixels.rgba.get();
  if (!px) return;
  std::vector<unsigned char> known(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = px[i * 4 + 3] != 0;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<unsigned char> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = static_cast<size_t>(ny) * w + nx;
            if (!known[j]) continue;
            r += px[j * 4], g += px[j * 4 + 1], b += px[j * 4 + 2], ++n;
          }
        }
        if (!n) continue;
        px[i * 4] = static_cast<unsigned char>(r / n);
        px[i * 4 + 1] = static_cast<unsigned char>(g / n);
        px[i * 4 + 2] = static_cast<unsigned char>(b / n);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
}

}  // namespace sky
