/*
 * Registers Level08Manager, a LevelCell fixed to level 8, by name.
 */
#include "frontend/level08_manager.h"

namespace sky {

namespace {
const Registration<Level08Manager> kRegistration("Level08Manager");
}

}  // namespace sky
