#include "platform/render/picture_file.h"

#include <stb_image.h>

#include <algorithm>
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
  if (!px || w <= 0 || h <= 0) return;
  const size_t count = static_cast<size_t>(w) * h;
  size_t drawn = 0;
  for (size_t i = 0; i < count; ++i) drawn += px[i * 4 + 3] != 0;
  if (drawn == 0 || drawn == count) return;  // nothing to bleed from, or into
  // 1: known before this pass; 2: coloured in this pass, known from the next.
  std::vector<unsigned char> known(count);
  for (size_t i = 0; i < count; ++i) known[i] = px[i * 4 + 3] != 0;
  // A clear pixel takes colour when a known pixel lies in its 3 × 3 block: the known mask widened
  // by one along rows, then looked at in three rows, finds those few without visiting the rest.
  // Each row is widened before any pixel in it takes colour; three widened rows are kept.
  std::vector<unsigned char> rows(static_cast<size_t>(w) * 3), near(static_cast<size_t>(w) + 8, 0);
  auto widen = [&](int y, unsigned char* o) {
    const unsigned char* k = &known[static_cast<size_t>(y) * w];
    o[0] = k[0] | (w > 1 ? k[1] : 0);
    for (int x = 1; x + 1 < w; ++x) o[x] = k[x - 1] | k[x] | k[x + 1];
    if (w > 1) o[w - 1] = k[w - 2] | k[w - 1];
  };
  std::vector<size_t> coloured;
  for (int pass = 0; pass < 2; ++pass) {
    unsigned char* above = &rows[0];
    unsigned char* here = &rows[static_cast<size_t>(w)];
    unsigned char* below = &rows[static_cast<size_t>(w) * 2];
    widen(0, here);
    if (h > 1) widen(1, below);
    coloured.clear();
    for (int y = 0; y < h; ++y) {
      const int y0 = std::max(0, y - 1), y1 = std::min(h - 1, y + 1);
      const unsigned char* k = &known[static_cast<size_t>(y) * w];
      const unsigned char* up = y > 0 ? above : here;
      const unsigned char* down = y + 1 < h ? below : here;
      for (int x = 0; x < w; ++x) near[x] = (up[x] | here[x] | down[x]) & (k[x] ^ 1);
      for (int x = 0; x < w; ++x) {
        // Eight pixels at once where none of them is near a known one: the common case.
        uint64_t eight = 0;
        std::memcpy(&eight, &near[x], 8);
        if (eight == 0) {
          x += 7;
          continue;
        }
        if (!near[x]) continue;
        const int x0 = std::max(0, x - 1), x1 = std::min(w - 1, x + 1);
        int r = 0, g = 0, b = 0, n = 0;
        for (int ny = y0; ny <= y1; ++ny) {
          for (int nx = x0; nx <= x1; ++nx) {
            const size_t j = static_cast<size_t>(ny) * w + nx;
            if (known[j] != 1) continue;
            r += px[j * 4], g += px[j * 4 + 1], b += px[j * 4 + 2], ++n;
          }
        }
        const size_t i = static_cast<size_t>(y) * w + x;
        px[i * 4] = static_cast<unsigned char>(r / n);
        px[i * 4 + 1] = static_cast<unsigned char>(g / n);
        px[i * 4 + 2] = static_cast<unsigned char>(b / n);
        known[i] = 2;
        coloured.push_back(i);
      }
      std::swap(above, here);
      std::swap(here, below);
      if (y + 2 < h) widen(y + 2, below);
    }
    if (coloured.empty()) break;
    for (size_t i : coloured) known[i] = 1;
  }
}

}  // namespace sky
