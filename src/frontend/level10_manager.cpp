/*
 * Registers Level10Manager, a LevelCell fixed to level 10, by name.
 */
#include "frontend/level10_manager.h"

namespace sky {

namespace {
const Registration<Level10Manager> kRegistration("Level10Manager");
}

}  // namespace sky
