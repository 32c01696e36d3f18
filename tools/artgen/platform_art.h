// PlatformArt: the twenty platform looks (platform13 … platform20 are the moving kinds, marked
// with arrows, rails or a glow). Every look keeps its walking surface at the same height.
#pragma once

#include "asset_writer.h"

namespace artgen {

class PlatformArt {
 public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 64;
  static constexpr int kFirstMoving = 13;
  static void WriteAll(AssetWriter& out);
  static Canvas Draw(int index);  // 1 … 20
};

}  // namespace artgen
