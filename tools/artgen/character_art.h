// CharacterArt: the nine playable creatures, each standing (charNN) and leaping (charNN_jump).
#pragma once

#include "asset_writer.h"

namespace artgen {

class CharacterArt {
 public:
  static constexpr int kSize = 128;
  static void WriteAll(AssetWriter& out);
  // Draws character `index` (1 … 9) onto a canvas of kSize.
  static Canvas Draw(int index, bool jumping);
};

}  // namespace artgen
