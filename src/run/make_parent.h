// makeParent: a platform that carries the character while the character stands on it.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class makeParent : public Component {
 public:
  void OnContactBegin(Collision& collision) override;
  void OnContactEnd(Collision& collision) override;
};

}  // namespace sky
