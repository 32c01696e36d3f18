// web-icons: the game's icons, composed from its own pictures: a square of the first
// background, the first platform and the first character standing on it. The character and
// platform stay inside the middle 80 % circle, so the icons also work where the system crops
// them to a circle ("maskable"). The same picture serves the installable page
// (web/icons/icon-192.png, icon-512.png) and the desktop's application menus (the hicolor
// sizes under packaging/icons). The output is committed; rerun after the art changes:
//
//   c++ -std=c++20 -O2 -I/usr/include/stb -Itools/artgen tools/webicons/web_icons.cpp \
//       tools/artgen/png_file.cpp tools/artgen/palette_quantizer.cpp -lz -o /tmp/web-icons
//   /tmp/web-icons content/assets/pictures web/icons
//   /tmp/web-icons content/assets/pictures packaging/icons hicolor
#include "../zlib_compress.h"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "png_file.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // RGBA
};

bool Load(const std::string& path, Picture& out) {
  int comp = 0;
  unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &comp, 4);
  if (!data) {
    std::fprintf(stderr, "web-icons: cannot read %s: %s\n", path.c_str(), stbi_failure_reason());
    return false;
  }
  out.px.assign(data, data + static_cast<size_t>(out.w) * out.h * 4);
  stbi_image_free(data);
  return true;
}

// The part [sx, sy, sw, sh] of `in`, resampled to w x h.
Picture Resize(const Picture& in, int sx, int sy, int sw, int sh, int w, int h) {
  Picture out{w, h, std::vector<unsigned char>(static_cast<size_t>(w) * h * 4)};
  const unsigned char* start = in.px.data() + (static_cast<size_t>(sy) * in.w + sx) * 4;
  stbir_resize_uint8_srgb(start, sw, sh, in.w * 4, out.px.data(), w, h, w * 4, 4, 3, 0);
  return out;
}

// `top` drawn over `base` with its top-left corner at (x, y).
void Over(Picture& base, const Picture& top, int x, int y) {
  for (int j = 0; j < top.h; ++j) {
    for (int i = 0; i < top.w; ++i) {
      int bx = x + i, by = y + j;
      if (bx < 0 || by < 0 || bx >= base.w || by >= base.h) continue;
      const unsigned char* s = &top.px[(static_cast<size_t>(j) * top.w + i) * 4];
      unsigned char* d = &base.px[(static_cast<size_t>(by) * base.w + bx) * 4];
      int a = s[3];
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * a + d[c] * (255 - a) + 127) / 255);
      d[3] = 255;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "hicolor")) {
    std::fprintf(stderr, "usage: web-icons <content/assets/pictures> <output folder> [hicolor]\n");
    return 2;
  }
  std::string in = argv[1], out = argv[2];
  // hicolor: the freedesktop.org theme's own folders, <size>x<size>/apps/skyhop.png.
  const bool hicolor = argc == 4;
  const std::vector<int> sizes = hicolor ? std::vector<int>{16, 24, 32, 48, 64, 128, 256, 512} : std::vector<int>{192, 512};
  Picture background, platform, character;
  if (!Load(in + "/backgrounds/bg01.png", background) || !Load(in + "/platforms/platform01.png", platform) ||
      !Load(in + "/characters/char01.png", character))
    return 1;
  for (int size : sizes) {
    // The middle square of the portrait background.
    int side = std::min(background.w, background.h);
    Picture icon = Resize(background, (background.w - side) / 2, (background.h - side) / 2, side, side, size, size);
    int charSide = size * 50 / 100;
    int platW = size * 56 / 100, platH = platW * platform.h / platform.w;
    // The platform's walking surface is 9/64 of its height down from its top edge.
    int surfaceY = size * 66 / 100;
    Picture plat = Resize(platform, 0, 0, platform.w, platform.h, platW, platH);
    Picture hero = Resize(character, 0, 0, character.w, character.h, charSide, charSide);
    Over(icon, plat, (size - platW) / 2, surfaceY - platH * 9 / 64);
    Over(icon, hero, (size - charSide) / 2, surfaceY - charSide);
    const std::string side2 = std::to_string(size) + "x" + std::to_string(size);
    std::string path = hicolor ? out + "/" + side2 + "/apps/skyhop.png" : out + "/icon-" + std::to_string(size) + ".png";
    // Indexed where 256 colours hold the icon closely (every size today): a third of the
    // true-colour file, and the icons are part of the page's first download.
    if (!artgen::PngFile::Write(path, size, size, icon.px)) {
      std::fprintf(stderr, "web-icons: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
