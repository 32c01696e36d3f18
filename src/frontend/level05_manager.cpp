/*
 * Registers Level05Manager, a LevelCell fixed to level 5, by name.
 */
#include "frontend/level05_manager.h"

namespace sky {

namespace {
const Registration<Level05Manager> kRegistration("Level05Manager");
}

}  // namespace sky
