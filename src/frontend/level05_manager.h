// Level05Manager: the level map's cell of level 5.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level05Manager : public LevelCell {
 public:
  Level05Manager() : LevelCell(5) {}
  static void Describe(Binder<Level05Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
