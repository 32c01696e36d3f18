// DeactivateGame: marks its scene as not a level, so no interstitial starts there.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class DeactivateGame : public Component {
 public:
  void OnBegin() override;
};

}  // namespace sky
