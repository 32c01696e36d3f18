// BackgroundArt: the nine backdrops sold in the background shop (bg01 … bg09) and the menu
// backdrop (bg_menu). Soft, outline-free layers so the characters and platforms stand out.
#pragma once

#include "asset_writer.h"

namespace artgen {

class BackgroundArt {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;
  static void WriteAll(AssetWriter& out);
  static Canvas Draw(int index);  // 1 … 9, 0 for the menu
};

}  // namespace artgen
