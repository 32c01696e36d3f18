// PlayerGrounded: a debugging sensor that names what touches it.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class PlayerGrounded : public Component {
 public:
  void OnOverlapBegin(Collider& other) override;
};

}  // namespace sky
