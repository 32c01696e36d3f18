/*
 * Holds the table of component types and answers lookups by name or C++ class. Add hands ownership
 * to one list, while two maps keep plain pointers to the same entries. Entries are never removed,
 * so pointers from Find stay valid as more types are added.
 */
#include "platform/content/type_registry.h"

#include <cstdio>
#include <cstdlib>

namespace sky {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (auto& o : operations)
    if (o.name == operation) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
  if (byName_.count(type->name)) {
    std::fprintf(stderr, "component type '%s' registered twice\n", type->name.c_str());
    std::abort();
  }
  TypeInfo& ref = *type;
  byName_[ref.name] = &ref;
  // Unlike the assignment above, emplace keeps an existing entry, so a class registered under two
  // names is found as the first.
  byType_.emplace(ref.cppType, &ref);
  types_.push_back(std::move(type));
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace sky
