// TypeRegistry: every component type, registered once under its class name with its data
// fields and parameterless operations. Scene files, controls and the simulator reach
// components only through these tables.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class Component;
class Object;
class ContentLibrary;
struct ObjectProto;

// Where a field's references are looked up while a file is being instantiated.
class ResolveContext {
 public:
  virtual ~ResolveContext() = default;
  // An object of the same file (scene or template instance) by name, first in file order.
  virtual Object* FindObject(std::string_view name) const = 0;
  virtual const ContentLibrary& content() const = 0;
};

// Checks made when content is loaded, before anything is instantiated.
class ValidateContext {
 public:
  virtual ~ValidateContext() = default;
  virtual void Fail(const std::string& message) = 0;
  virtual const ObjectProto* FindObject(std::string_view name) const = 0;
  virtual const ContentLibrary& content() const = 0;
};

struct FieldInfo {
  std::string name;
  std::string kind;  // "int", "float", "object", "template", "clip", … for messages and tools
  std::function<void(Component&, const nlohmann::json&, const ResolveContext&)> set;
  std::function<nlohmann::json(const Component&)> get;
  std::function<void(const nlohmann::json&, ValidateContext&)> validate;
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index cppType = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  bool wantsFrame = false;
  // Overrides OnPointerDown or OnPointerUp: its object takes pointer presses.
  bool wantsPointer = false;
  // Overrides OnTransformMoved: its object lists it among the components that follow moves.
  bool followsMoves = false;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  // Registers; a second type under the same name is a programming error (aborts).
  TypeInfo& Add(std::unique_ptr<TypeInfo> type);
  const TypeInfo* Find(std::string_view name) const;
  // The type registered for this C++ class (the first one, when a class has several names).
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace sky
