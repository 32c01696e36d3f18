// Level08Manager: the level map's cell of level 8.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level08Manager : public LevelCell {
 public:
  Level08Manager() : LevelCell(8) {}
  static void Describe(Binder<Level08Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
