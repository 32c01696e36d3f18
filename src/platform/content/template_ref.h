// TemplateRef: a field naming an object template of the content library.
#pragma once

#include <string>

namespace sky {

struct ObjectProto;

struct TemplateRef {
  const ObjectProto* proto = nullptr;
  std::string name;
  explicit operator bool() const { return proto != nullptr; }
};

}  // namespace sky
