// FeelArt: the small pictures that answer the player during a run: the pause symbol, the dust
// puff of a landing, the sparkle of a coin, the finger of the first-run hint, the ribbon of a
// new best.
#pragma once

#include "asset_writer.h"

namespace artgen {

class FeelArt {
 public:
  static void WriteAll(AssetWriter& out);
};

}  // namespace artgen
