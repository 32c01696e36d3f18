/*
 * Registers Level09Manager, a LevelCell fixed to level 9, by name.
 */
#include "frontend/level09_manager.h"

namespace sky {

namespace {
const Registration<Level09Manager> kRegistration("Level09Manager");
}

}  // namespace sky
