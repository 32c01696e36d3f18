/*
 * Writes a zero-based template index to GameManager::nextPlatform, so Platform1 stores 0,
 * Platform2 stores 1 and Platform3 stores 2.
 */
#include "run/set_next_platform.h"

#include "run/game_manager.h"

namespace sky {

namespace {
const Registration<setNextPlatform> kSetNextPlatformRegistration("setNextPlatform");
}

void setNextPlatform::Platform1() { GameManager::nextPlatform = 0; }
void setNextPlatform::Platform2() { GameManager::nextPlatform = 1; }
void setNextPlatform::Platform3() { GameManager::nextPlatform = 2; }

}  // namespace sky
