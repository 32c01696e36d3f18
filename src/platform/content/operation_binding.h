// OperationBinding: a control's link to a parameterless operation of a component, by name in
// content, resolved to a handle when the file is instantiated.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

struct OperationInfo;

struct OperationBinding {
  Ref<Component> target;
  const OperationInfo* operation = nullptr;
  std::string objectName, typeName, operationName;

  // Calls the operation when its component still exists; returns whether it ran.
  bool Invoke() const;
};

}  // namespace sky
