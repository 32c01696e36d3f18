/*
 * Checks JSON values while content loads and later turns the same values into component fields.
 * Each Validate reports through the context and returns normally, so one pass can gather several
 * problems. Each Read relies on that check having passed: it indexes arrays and converts values
 * without testing them again. Codecs for objects, templates and operations also look names up
 * through the context, both when checking and when reading.
 */
#include "platform/content/field_codec.h"

#include <limits>

#include "platform/content/content_library.h"
#include "platform/content/prototype.h"

namespace sky {

using json = nlohmann::json;

namespace {

// Channels are written as they are parsed, so a failure can leave the colour partly filled.
// "#ff8000" gives r = 1, g = 128/255 (about 0.502), b = 0 and a = 1.
bool ParseHex(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  auto channel = [&](size_t at, float& v) {
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
      char c = s[i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      value = value * 16 + d;
    }
    v = static_cast<float>(value) / 255.0f;
    return true;
  };
  // Alpha is set first because the seven-character form never parses a fourth channel.
  out.a = 1;
  return channel(1, out.r) && channel(3, out.g) && channel(5, out.b) && (s.size() == 7 || channel(7, out.a));
}

// Both bounds are inclusive, so passing the same number twice demands an exact length.
bool NumberList(const json& j, size_t lo, size_t hi) {
  if (!j.is_array() || j.size() < lo || j.size() > hi) return false;
  for (auto& v : j)
    if (!v.is_number()) return false;
  return true;
}

}  // namespace

// A prototype holds only type descriptions, so each type's factory makes a component for the test
// to examine. None of the prototype's field values are applied to it, so a test should depend on
// the class alone. Children are not searched.
bool ProtoHas(const ObjectProto& proto, bool (*test)(const Component&)) {
  for (auto& c : proto.components) {
    auto probe = c.type->create();
    if (test(*probe)) return true;
  }
  return false;
}

void FieldCodec<int32_t>::Validate(const json& j, ValidateContext& ctx) {
  // True for signed and unsigned integers alike, but not for 2.0, which JSON parsing stores as a
  // floating-point number.
  if (!j.is_number_integer()) return ctx.Fail("expected a whole number");
  // Above the signed 64-bit range the value is kept unsigned; read as signed it would wrap.
  bool inRange = j.is_number_unsigned()
                     ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                     : j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                           j.get<int64_t>() <= std::numeric_limits<int32_t>::max();
  // For example, 3000000000 is stored unsigned, exceeds 2147483647 and fails here, before Read
  // would narrow it to 32 bits.
  if (!inRange) ctx.Fail("number out of range");
}

void FieldCodec<float>::Validate(const json& j, ValidateContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number");
}

void FieldCodec<bool>::Validate(const json& j, ValidateContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expected true or false");
}

void FieldCodec<std::string>::Validate(const json& j, ValidateContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a text");
}

void FieldCodec<Vec2>::Validate(const json& j, ValidateContext& ctx) {
  if (!NumberList(j, 2, 2)) ctx.Fail("expected [x, y]");
}
void FieldCodec<Vec2>::Read(const json& j, Vec2& v, const ResolveContext&) {
  v = {j[0].get<float>(), j[1].get<float>()};
}

void FieldCodec<Vec3>::Validate(const json& j, ValidateContext& ctx) {
  if (!NumberList(j, 2, 3)) ctx.Fail("expected [x, y] or [x, y, z]");
}
void FieldCodec<Vec3>::Read(const json& j, Vec3& v, const ResolveContext&) {
  // A two-number position is accepted and gets z = 0.
  v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

void FieldCodec<Color>::Validate(const json& j, ValidateContext& ctx) {
  Color c;
  if (j.is_string() ? !ParseHex(j.get<std::string>(), c) : !NumberList(j, 3, 4))
    ctx.Fail("expected a colour: [r, g, b(, a)] or \"#rrggbb(aa)\"");
}
void FieldCodec<Color>::Read(const json& j, Color& v, const ResolveContext&) {
  if (j.is_string()) {
    // The result can be ignored because Validate has already parsed the same string successfully.
    ParseHex(j.get<std::string>(), v);
    return;
  }
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

void FieldCodec<Ref<Object>>::Validate(const json& j, ValidateContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_string()) return ctx.Fail("expected the name of an object, or null");
  if (!ctx.FindObject(j.get<std::string>())) ctx.Fail("no object named '" + j.get<std::string>() + "' in this file");
}
void FieldCodec<Ref<Object>>::Read(const json& j, Ref<Object>& v, const ResolveContext& ctx) {
  // Null content clears the reference, so a field's earlier value does not survive it.
  v = j.is_string() ? ctx.FindObject(j.get<std::string>()) : nullptr;
}
json FieldCodec<Ref<Object>>::Write(const Ref<Object>& v) { return v ? json(v->name()) : json(nullptr); }

void FieldCodec<TemplateRef>::Validate(const json& j, ValidateContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_string()) return ctx.Fail("expected the name of a template, or null");
  // Templates are looked up in the whole library, not among the objects of the current file.
  if (!ctx.content().FindTemplate(j.get<std::string>())) ctx.Fail("unknown template '" + j.get<std::string>() + "'");
}
void FieldCodec<TemplateRef>::Read(const json& j, TemplateRef& v, const ResolveContext& ctx) {
  if (!j.is_string()) {
    v = {};
    return;
  }
  v.name = j.get<std::string>();
  // The name is kept beside the pointer because Write produces the name.
  v.proto = ctx.content().FindTemplate(v.name);
}

void FieldCodec<OperationBinding>::Validate(const json& j, ValidateContext& ctx) {
  // The object test must come first, since value() throws on other kinds of JSON. A missing key
  // yields null, which fails the string test and is reported like a wrong type.
  if (!j.is_object() || !j.value("object", json()).is_string() || !j.value("type", json()).is_string() ||
      !j.value("operation", json()).is_string())
    return ctx.Fail("expected {\"object\", \"type\", \"operation\"}");
  std::string object = j["object"], type = j["type"], op = j["operation"];
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info) return ctx.Fail("unknown component type '" + type + "'");
  if (!info->FindOperation(op)) return ctx.Fail("unknown operation '" + type + "." + op + "'");
  const ObjectProto* target = ctx.FindObject(object);
  if (!target) return ctx.Fail("no object named '" + object + "' in this file");
  bool has = false;
  // Types are compared by address, which works because the registry keeps one TypeInfo per name
  // and never moves it.
  for (auto& c : target->components) has |= c.type == info;
  if (!has) ctx.Fail("object '" + object + "' has no component '" + type + "'");
}

void FieldCodec<OperationBinding>::Read(const json& j, OperationBinding& v, const ResolveContext& ctx) {
  v.objectName = j["object"];
  v.typeName = j["type"];
  v.operationName = j["operation"];
  const TypeInfo* info = TypeRegistry::Instance().Find(v.typeName);
  v.operation = info ? info->FindOperation(v.operationName) : nullptr;
  // Cleared first so that reading into a used binding cannot keep its old target when the lookup
  // below finds nothing.
  v.target = nullptr;
  if (Object* o = ctx.FindObject(v.objectName))
    for (auto& c : o->components())
      if (&c->type() == info) {
        // With several components of the type on one object, the first is bound.
        v.target = c.get();
        break;
      }
}

// Writes the stored names and not the handles, so a binding that failed to resolve still writes
// back what was read.
json FieldCodec<OperationBinding>::Write(const OperationBinding& v) {
  return {{"object", v.objectName}, {"type", v.typeName}, {"operation", v.operationName}};
}

bool OperationBinding::Invoke() const {
  if (!operation || !target) return false;
  operation->call(*target.Get());
  return true;
}

}  // namespace sky
