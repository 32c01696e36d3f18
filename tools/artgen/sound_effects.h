// SoundEffects: the short game sounds (jump, coin, land, buy, button, cheer, fanfare, hurry,
// impact, reward), synthesised at 22 050 Hz.
#pragma once

#include <string>
#include <vector>

#include "asset_writer.h"

namespace artgen {

class SoundEffects {
 public:
  static constexpr int kRate = 22050;
  static void WriteAll(AssetWriter& out);
  static std::vector<float> Make(const std::string& name);
};

}  // namespace artgen
