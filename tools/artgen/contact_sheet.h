// ContactSheet: every generated picture on one labelled page, for reviewing the art at a glance.
#pragma once

#include <string>
#include <vector>

#include "asset_writer.h"
#include "font_outlines.h"

namespace artgen {

class ContactSheet {
 public:
  // Pictures whose stem starts with `prefix` (all when empty), `cell` pixels per tile.
  static Canvas Make(const AssetWriter& assets, const FontOutlines& font, const std::string& prefix, int cell, int columns,
                     bool enlarge = false);

  struct Shot {
    std::string label;
    std::string path;  // a PNG file
  };
  // Screenshots in rows of `columns`, each scaled to `height` pixels high with its label under
  // it. An unreadable file gets a red tile and its path in `missing`.
  static Canvas Montage(const std::vector<Shot>& shots, const FontOutlines& font, int columns, int height,
                        std::vector<std::string>& missing);
};

}  // namespace artgen
