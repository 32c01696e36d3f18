/*
 * Registers Level06Manager, a LevelCell fixed to level 6, by name.
 */
#include "frontend/level06_manager.h"

namespace sky {

namespace {
const Registration<Level06Manager> kRegistration("Level06Manager");
}

}  // namespace sky
