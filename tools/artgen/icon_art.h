// IconArt: the 96-pixel symbols used on buttons and beside labels (icon_goal, icon_coin, …).
#pragma once

#include <string>

#include "asset_writer.h"

namespace artgen {

class IconArt {
 public:
  static constexpr int kSize = 96;
  static void WriteAll(AssetWriter& out);
  static Canvas Draw(const std::string& name);  // name without the icon_ prefix
};

}  // namespace artgen
