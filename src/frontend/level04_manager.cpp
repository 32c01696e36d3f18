/*
 * Registers Level04Manager, a LevelCell fixed to level 4, by name.
 */
#include "frontend/level04_manager.h"

namespace sky {

namespace {
const Registration<Level04Manager> kRegistration("Level04Manager");
}

}  // namespace sky
