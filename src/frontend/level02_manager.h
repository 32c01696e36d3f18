// Level02Manager: the level map's cell of level 2.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level02Manager : public LevelCell {
 public:
  Level02Manager() : LevelCell(2) {}
  static void Describe(Binder<Level02Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
