// Edge bleeding gives every clear pixel beside a drawn one the mean colour of its drawn
// neighbours, twice over, so linear sampling at a picture's edges never pulls in stray colour.
// Checked against the rule spelled out pixel by pixel, on small masks and on every shipped picture.
#include "platform/render/picture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace sky {
namespace {

// The rule itself: two passes, each taking only pixels known before it.
void BleedByTheRule(PictureFile::Pixels& p) {
  const int w = p.width, h = p.height;
  unsigned char* px = p.rgba.get();
  std::vector<unsigned char> known(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = px[i * 4 + 3] != 0;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<unsigned char> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[static_cast<size_t>(ny) * w + nx]) continue;
            const size_t j = static_cast<size_t>(ny) * w + nx;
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

PictureFile::Pixels Copy(const PictureFile::Pixels& p) {
  PictureFile::Pixels c;
  c.width = p.width, c.height = p.height;
  const size_t bytes = static_cast<size_t>(p.width) * p.height * 4;
  c.rgba.reset(static_cast<unsigned char*>(std::malloc(bytes)));  // freed as the reader's are
  std::memcpy(c.rgba.get(), p.rgba.get(), bytes);
  return c;
}

void ExpectBledAsTheRuleSays(const PictureFile::Pixels& original) {
  PictureFile::Pixels fast = Copy(original), rule = Copy(original);
  PictureFile::BleedEdges(fast);
  BleedByTheRule(rule);
  const size_t bytes = static_cast<size_t>(original.width) * original.height * 4;
  EXPECT_EQ(std::memcmp(fast.rgba.get(), rule.rgba.get(), bytes), 0);
}

// A picture drawn from a mask: '#' a drawn pixel (its colour from its place), '.' a clear one.
PictureFile::Pixels FromMask(const std::vector<std::string>& rows) {
  PictureFile::Pixels p;
  p.height = static_cast<int>(rows.size());
  p.width = static_cast<int>(rows[0].size());
  p.rgba.reset(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(p.width) * p.height * 4)));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      unsigned char* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
      const bool drawn = rows[y][x] == '#';
      q[0] = static_cast<unsigned char>(40 * x + 7), q[1] = static_cast<unsigned char>(60 * y + 3);
      q[2] = static_cast<unsigned char>(x * y * 13), q[3] = drawn ? 255 : 0;
    }
  }
  return p;
}

TEST(PictureFileBleed, ClearPixelsTakeTheirDrawnNeighboursColourAsTheRuleSays) {
  const std::vector<std::vector<std::string>> masks = {
      {"#"},
      {"."},
      {"....", "....", "...."},
      {"####", "####"},
      {".....", ".....", "..#..", ".....", "....."},
      {"#....", ".....", ".....", ".....", "....#"},
      {"..#..", "..#..", "..#..", "..#..", "..#.."},
      {"#.#.#.#", ".#.#.#.", "#.#.#.#"},
      {"......", ".####.", ".#..#.", ".####.", "......", "......"},
      {"#......."},
      {".", ".", "#", ".", "."},
  };
  for (const auto& mask : masks) {
    SCOPED_TRACE(mask.size() == 1 ? mask[0] : mask[0] + "/" + mask[1] + "…");
    ExpectBledAsTheRuleSays(FromMask(mask));
  }
  // Two passes and no more: a pixel three steps from the drawn one stays as it was.
  PictureFile::Pixels line = FromMask({"#...."});
  PictureFile::BleedEdges(line);
  EXPECT_EQ(line.rgba[2 * 4], 7) << "two steps away: bled";
  EXPECT_EQ(line.rgba[3 * 4], 127) << "three steps away: left alone";
}

TEST(PictureFileBleed, EveryShippedPictureBleedsAsTheRuleSays) {
  int pictures = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(test::RealContentDir() + "/assets/pictures")) {
    if (e.path().extension() != ".png") continue;
    SCOPED_TRACE(e.path().string());
    PictureFile::Pixels p;
    std::string error;
    ASSERT_TRUE(PictureFile::Read(e.path().string(), p, error)) << error;
    ExpectBledAsTheRuleSays(p);
    ++pictures;
  }
  EXPECT_GT(pictures, 10);
}

}  // namespace
}  // namespace sky
