/*
 * Clears the shared flag PurchaseManager::isGameActive as the component begins; ShowAds::OnFrame
 * starts no advert while it is false.
 */
#include "adverts/deactivate_game.h"

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"

namespace sky {

namespace {
const Registration<DeactivateGame> kDeactivateGameRegistration("DeactivateGame");
}

void DeactivateGame::OnBegin() {
  PurchaseManager::isGameActive = false;
  engine().log().Write("game is de-activated");
}

}  // namespace sky
