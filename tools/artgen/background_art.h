// BackgroundArt: the ten level backdrops (bg01 … bg10, the first nine also sold in the background shop), their unlit side copies (bgNN_side) and the menu
// backdrop (bg_menu). Soft, outline-free layers so the characters and platforms stand out.
#pragma once

#include "asset_writer.h"

namespace artgen {

class BackgroundArt {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;
  static void WriteAll(AssetWriter& out);
  // 1 … 10, 0 for the menu; unlit: without its sun, moon or planet (the copies a wide window
  // lays beside it).
  static Canvas Draw(int index, bool lit = true);
  static bool HasLights(int index);
};

}  // namespace artgen
