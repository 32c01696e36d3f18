// The desktop program without a display: what it draws and how it fails.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <set>
#include <string>

#include "desktop/desktop_program.h"

namespace {

using sky::test::DesktopProgram;
using sky::test::ProgramRun;

// The offscreen driver is tried first and the dummy driver with the software renderer second, with
// the same arguments, so whichever one runs must pass the same checks. The fixed seed and the
// frame count make both attempts draw the same moment of the same course.
TEST_F(DesktopProgram, ScreenshotShowsTheGameplayScene) {
  std::string shot = (dir_ / "shot.png").string();
  std::string args = "--seed 7 --scene Level01 --frames 20 --screenshot '" + shot + "'";
  ProgramRun r = Launch(args);
  if (r.status != 0) r = Launch(args, "dummy");  // no EGL here: the software renderer
  ASSERT_EQ(r.status, 0) << r.err;

  int w = 0, h = 0, comp = 0;
  // The last argument asks for four bytes per pixel whatever the file holds, so the loop below can
  // step by 4. The file's own channel count goes to comp, which no check needs.
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &comp, 4);
  ASSERT_NE(px, nullptr) << "screenshot is not a readable PNG";
  // The default window is a 9:16 portrait one (larger on a high-DPI display).
  EXPECT_GE(w, 450);
  // The shape is checked and not an exact size, because a high-DPI display scales both sides:
  // 450x800 and 900x1600 both give 1.778.
  EXPECT_NEAR(static_cast<double>(h) / w, 16.0 / 9.0, 0.02);
  std::set<uint32_t> colours;
  size_t opaque = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = px + static_cast<size_t>(i) * 4;
    // Packs red, green and blue into one number, so (255, 128, 0) becomes 0xFF8000. Alpha stays
    // out, or the same colour at two opacities would count twice.
    colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    opaque += p[3] == 255;
  }
  stbi_image_free(px);
  // A drawn scene (sky, platforms, character, HUD text) has thousands of colours; a cleared
  // window or a failed draw has a handful.
  EXPECT_GT(colours.size(), 500u);
  // Every pixel must have alpha 255. Widening w before the multiplication keeps the product in
  // size_t, the type of the counter.
  EXPECT_EQ(opaque, static_cast<size_t>(w) * h);
}

// One landscape and one portrait size, with aspects of 0.5625 and 2.168, so swapped sides would
// show. Both write the same file, and since the shapes differ, a picture left from the first size
// would fail the second.
TEST_F(DesktopProgram, SizeSetsTheWindowAndTheScreenshotKeepsIt) {
  struct Size {
    const char* arg;
    double aspect;  // height over width
  };
  for (const Size& size : {Size{"640x360", 360.0 / 640}, Size{"369x800", 800.0 / 369}}) {
    SCOPED_TRACE(size.arg);
    std::string shot = (dir_ / "sized.png").string();
    std::string args = std::string("--seed 7 --scene MainMenu --frames 2 --size ") + size.arg + " --screenshot '" + shot + "'";
    ProgramRun r = Launch(args);
    if (r.status != 0) r = Launch(args, "dummy");
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &comp, 4);
    ASSERT_NE(px, nullptr);
    stbi_image_free(px);
    EXPECT_NEAR(static_cast<double>(h) / w, size.aspect, 0.01);
  }
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct FailureCase {
  const char* name;
  // Goes into a shell command as it stands, so quotes in a row are the shell's: --prefs '' passes
  // an empty argument and "640x 480" passes one argument with a space in it.
  const char* args;
  int status;
  const char* message;
};

class DesktopProgramFailures : public DesktopProgram, public ::testing::WithParamInterface<FailureCase> {};

// The message is looked for as a fragment of stderr, so a row may give just the part that matters.
// The exit status must match exactly.
TEST_P(DesktopProgramFailures, ExitWithAMessage) {
  const FailureCase& c = GetParam();
  ProgramRun r = Launch(c.args, "dummy");
  EXPECT_EQ(r.status, c.status);
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
}

// Status 2 is for a command line refused as written; status 1 is for well-formed arguments naming
// a folder or scene that cannot be found. In the MissingValue row the option really is the last
// argument, since the redirections that Launch adds after it are taken by the shell.
INSTANTIATE_TEST_SUITE_P(
    Desktop, DesktopProgramFailures,
    ::testing::Values(FailureCase{"UnknownOption", "--jump-higher", 2, "unknown option '--jump-higher'"},
                      FailureCase{"MissingValue", "--screenshot", 2, "--screenshot needs a value"},
                      FailureCase{"BadFrames", "--frames 0 --screenshot x.png", 2, "--frames needs a number"},
                      FailureCase{"BadSeed", "--seed lots", 2, "--seed needs a whole number"},
                      FailureCase{"BadInput", "--autoplay 1 --input feet", 2, "--input needs touch, mouse, keys or pad, not 'feet'"},
                      FailureCase{"BadLevel", "--autoplay 1 --level 11", 2, "--level needs a number from 1 to 10"},
                      FailureCase{"SizeTooSmall", "--size 10x10", 2, "--size wants WIDTHxHEIGHT"},
                      FailureCase{"SizeNotANumber", "--size wide", 2, "--size wants WIDTHxHEIGHT, each 64 to 8192, not \"wide\""},
                      FailureCase{"SizeMissingHeight", "--size 800x", 2, "--size wants"},
                      FailureCase{"SizeWithSigns", "--size +640x-480", 2, "--size wants"},
                      FailureCase{"SizeWithASpace", "--size \"640x 480\"", 2, "--size wants"},
                      FailureCase{"AutoplayAndScreenshot", "--autoplay 1 --screenshot x.png", 2, "do not go together"},
                      FailureCase{"LevelWithoutTheBot", "--level 3 --screenshot x.png", 2, "--level only goes with --autoplay"},
                      FailureCase{"SkillWithoutTheBot", "--skill 0.5", 2, "--skill only goes with --autoplay"},
                      FailureCase{"OptionAsAValue", "--scene --fullscreen", 2, "--scene needs a value"},
                      FailureCase{"EmptySavePath", "--prefs ''", 2, "--prefs needs a value"},
                      FailureCase{"NoContent", "--content /nonexistent/skyhop-content", 1, "content folder not found"},
                      FailureCase{"UnknownScene", "--scene NoSuchScene --screenshot x.png", 1, "no scene 'NoSuchScene'"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
