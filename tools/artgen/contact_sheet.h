// ContactSheet: every generated picture on one labelled page, for reviewing the art at a glance.
#pragma once

#include <string>

#include "asset_writer.h"
#include "font_outlines.h"

namespace artgen {

class ContactSheet {
 public:
  // Pictures whose stem starts with `prefix` (all when empty), `cell` pixels per tile.
  static Canvas Make(const AssetWriter& assets, const FontOutlines& font, const std::string& prefix, int cell, int columns,
                     bool enlarge = false);
};

}  // namespace artgen
