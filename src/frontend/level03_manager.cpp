/*
 * Registers Level03Manager, a LevelCell fixed to level 3, by name.
 */
#include "frontend/level03_manager.h"

namespace sky {

namespace {
const Registration<Level03Manager> kRegistration("Level03Manager");
}

}  // namespace sky
