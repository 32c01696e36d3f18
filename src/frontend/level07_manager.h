// Level07Manager: the level map's cell of level 7.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level07Manager : public LevelCell {
 public:
  Level07Manager() : LevelCell(7) {}
  static void Describe(Binder<Level07Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
