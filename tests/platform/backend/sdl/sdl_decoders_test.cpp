// The SDL backend's font and picture loading fed damaged files, on a software renderer drawing
// into memory (no window, no graphics driver): each is refused with a message naming the file
// and saying what is wrong, and nothing reads outside the data.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_texture_cache.h"
#include "platform/services/log.h"
#include "platform/services/temp_folder.h"
#include "support/engine_fixture.h"

namespace sky {
namespace {

// Takes a good font and a good picture from the real content, damages their bytes in known ways,
// writes them to a temporary folder and loads them. The font test keeps one SdlFont throughout and
// measures the same text after each refusal to show the earlier font is still in use. The picture
// test loads each file once and looks for its path and a telling phrase in the error. Both draw on
// the fixture's renderer and are skipped where it cannot be made.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are on file before a
// loader opens it.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class SdlDecoders : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // A missing surface also ends here, as it leaves the renderer null. TearDown still runs after
    // a skip, hence its null checks.
    if (!renderer) GTEST_SKIP() << "no software renderer: " << SDL_GetError();
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Log log;
  test::TempFolder folder;
};

TEST_F(SdlDecoders, DamagedFontsAreRefusedAndTheFontInUseStays) {
  const std::string good = ReadAll(test::RealContentDir() + "/assets/fonts/ui_font.ttf");
  // Keeps the 20,000 byte cut a real cut: substr on a shorter file would return all of it, and the
  // font would load.
  ASSERT_GT(good.size(), 20000u);
  SdlFont font(renderer);
  std::string error;
  ASSERT_TRUE(font.Load(test::RealContentDir() + "/assets/fonts/ui_font.ttf", error)) << error;
  // The yardstick for the checks below: the same font gives exactly the same width.
  const float width = font.Measure("Play again", 24);
  EXPECT_GT(width, 0);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"one byte", good.substr(0, 1)},
      {"four bytes", good.substr(0, 4)},
      {"200 bytes", good.substr(0, 200)},
      {"2,000 bytes", good.substr(0, 2000)},
      {"20,000 bytes", good.substr(0, 20000)},
      {"all but the last byte", good.substr(0, good.size() - 1)},
      {"a picture", ReadAll(test::RealContentDir() + "/assets/pictures/characters/char01.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("font.ttf");
    WriteAll(path, c.bytes);
    // Emptied so that the text checked below comes from this load, not the previous case.
    error.clear();
    EXPECT_FALSE(font.Load(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(": it"), std::string::npos) << error;
    EXPECT_EQ(font.Measure("Play again", 24), width);
    // Read ahead on another thread, it is refused the same way when used.
    SdlFont::File ahead = SdlFont::Read(path);
    // Read has no font to touch; it carries its failure in the File, worded just as Load words it.
    EXPECT_EQ(ahead.error(), error);
    std::string used;
    EXPECT_FALSE(font.Use(std::move(ahead), used));
    EXPECT_EQ(used, error);
    EXPECT_EQ(font.Measure("Play again", 24), width);
  }
  std::string used;
  // A default File has no path to name, so the message is a fixed one.
  EXPECT_FALSE(font.Use(SdlFont::File{}, used)) << "a file never read";
  EXPECT_EQ(used, "no UI font was read");
  // After all the refusals the same SdlFont still takes a good file.
  ASSERT_TRUE(font.Use(SdlFont::Read(test::RealContentDir() + "/assets/fonts/ui_font.ttf"), used)) << used;
  EXPECT_EQ(font.Measure("Play again", 24), width);
}

// A PNG's bytes with the header's size replaced (the decoder does not check the sums).
std::string Resized(std::string png, uint32_t w, uint32_t h) {
  // The size follows 8 signature bytes, a 4-byte chunk length and a 4-byte type: width at 16,
  // height at 20, high byte first. A width of 4097 is written as 00 00 10 01.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
  }
  return png;
}

// A PNG's bytes with its first image data chunk claiming `length` bytes.
std::string ImageDataClaims(std::string png, uint32_t length) {
  // A chunk's length sits in the four bytes before its type. The picture must contain an IDAT
  // chunk.
  const size_t at = png.find("IDAT") - 4;
  for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(length >> (24 - 8 * i));
  return png;
}

TEST_F(SdlDecoders, DamagedOrHugePicturesAreRefusedInWords) {
  const std::string good = ReadAll(test::RealContentDir() + "/assets/pictures/characters/char01.png");
  ASSERT_GT(good.size(), 100u);
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* says;  // empty: loads
  };
  // 4097 × 8 has few pixels but one side over 4096, so it tests the limit on a side rather than on
  // the area. The "missing" case writes nothing on purpose.
  const Case cases[] = {
      {"the real picture", [&](const std::string& p) { WriteAll(p, good); }, ""},
      {"16384 × 16384", [&](const std::string& p) { WriteAll(p, Resized(good, 16384, 16384)); },
       "16384 × 16384 pixels, larger than the 4096 × 4096"},
      {"4097 wide", [&](const std::string& p) { WriteAll(p, Resized(good, 4097, 8)); }, "4097 × 8 pixels"},
      {"cut short", [&](const std::string& p) { WriteAll(p, good.substr(0, good.size() / 2)); }, "cut short"},
      {"a chunk claims 2 GiB", [&](const std::string& p) { WriteAll(p, ImageDataClaims(good, 0x7ffffff0u)); },
       "cut short"},
      {"not a PNG", [&](const std::string& p) { WriteAll(p, "GIF89a and so on"); }, "not a PNG file"},
      {"empty", [&](const std::string& p) { WriteAll(p, ""); }, "it is empty"},
      {"missing", [](const std::string&) {}, "no such file"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "not a regular file"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new name, so "missing" finds no earlier file and "a folder" can create its
    // directory.
    const std::string path = folder.File("picture" + std::to_string(n++) + ".png");
    c.make(path);
    std::string error;
    SDL_Texture* tex = SdlTextureCache::FromPng(renderer, path, error);
    if (!*c.says) {
      EXPECT_NE(tex, nullptr) << error;
    } else {
      EXPECT_EQ(tex, nullptr);
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The texture belongs to the caller and has to go before TearDown destroys its renderer.
    if (tex) SDL_DestroyTexture(tex);
  }
}

}  // namespace
}  // namespace sky
