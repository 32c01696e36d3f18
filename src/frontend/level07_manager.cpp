/*
 * Registers Level07Manager, a LevelCell fixed to level 7, by name.
 */
#include "frontend/level07_manager.h"

namespace sky {

namespace {
const Registration<Level07Manager> kRegistration("Level07Manager");
}

}  // namespace sky
