/*
 * Registers Level02Manager, a LevelCell fixed to level 2, by name.
 */
#include "frontend/level02_manager.h"

namespace sky {

namespace {
const Registration<Level02Manager> kRegistration("Level02Manager");
}

}  // namespace sky
