// SoundEffects: the short game sounds (jump, coin, land, buy, button, cheer, fanfare, hurry,
// impact, reward, charge), synthesised at 22 050 Hz and levelled by how often they play.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "asset_writer.h"

namespace artgen {

class SoundEffects {
 public:
  static constexpr int kRate = 22050;
  static void WriteAll(AssetWriter& out);
  static std::vector<float> Make(const std::string& name);
  // Every effect with its RMS level in dBFS, quietest first.
  static const std::vector<std::pair<std::string, float>>& Mix();
};

}  // namespace artgen
