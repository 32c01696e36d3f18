// Level03Manager: the level map's cell of level 3.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level03Manager : public LevelCell {
 public:
  Level03Manager() : LevelCell(3) {}
  static void Describe(Binder<Level03Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
