#include "sim/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/content/type_registry.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/clock.h"
#include "platform/ui/ui_input.h"

namespace sky {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The frame time of a DT argument: a positive number, or "nan"/"0" for the odd-time checks.
bool ParseDouble(const std::string& s, double& out) {
  if (s == "nan") {
    out = std::nan("");
    return true;
  }
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

bool ParseInt64(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseUint64(const std::string& s, uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

constexpr int64_t kMaxFrames = 100'000'000;

}  // namespace

void ScenarioRunner::Run(std::istream& script) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) RunLine(line, ++number);
}

void ScenarioRunner::RunLine(const std::string& raw, int number) {
  std::string line = raw;
  if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
  line = Trim(line);
  if (line.empty()) return;
  auto space = line.find(' ');
  std::string cmd = line.substr(0, space);
  std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));
  std::istringstream args(rest);
  std::vector<std::string> words;
  for (std::string w; args >> w;) words.push_back(w);
  auto fail = [&](const std::string& why) { throw ScriptError(number, why + " in '" + raw + "'"); };
  Engine& engine = process_.engine();

  if (cmd == "load") {
    if (rest.empty()) fail("load needs a scene name");
    if (!process_.content().FindScene(rest)) fail("no scene named '" + rest + "'");
    engine.LoadSceneNow(rest);
  } else if (cmd == "frames" || cmd == "seconds") {
    if (words.empty() || words.size() > 2) fail(cmd + " needs a count and an optional frame time");
    double dt = 1.0 / 60;
    if (words.size() == 2 && !ParseDouble(words[1], dt)) fail("bad frame time");
    int64_t frames = 0;
    if (cmd == "frames") {
      if (!ParseInt64(words[0], frames) || frames < 0 || frames > kMaxFrames) fail("bad frame count");
    } else {
      double s = 0;
      if (!ParseDouble(words[0], s) || !(s >= 0) || !(dt > 0)) fail("bad number of seconds");
      double n = std::round(s / dt);
      if (n > kMaxFrames) fail("too many frames");
      frames = static_cast<int64_t>(n);
    }
    for (int64_t i = 0; i < frames; ++i) process_.Frame(dt);
  } else if (cmd == "press" || cmd == "release" || cmd == "click") {
    if (rest.empty()) fail(cmd + " needs an object name");
    Object* target = engine.Find(rest);
    if (!target) fail("no active object named '" + rest + "'");
    auto& input = engine.Use<UiInput>();
    if (cmd == "press") input.PressObject(*target);
    else if (cmd == "release") input.ReleaseObject(*target);
    else input.Click(*target);
  } else if (cmd == "call" || cmd == "set") {
    if (words.empty()) fail(cmd + " needs TYPE.NAME");
    auto dot = words[0].find('.');
    if (dot == std::string::npos) fail("expected TYPE.NAME");
    std::string type = words[0].substr(0, dot), member = words[0].substr(dot + 1);
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info) fail("unknown component type '" + type + "'");
    Component* target = nullptr;
    for (auto& o : engine.objects()) {
      if (!Engine::Findable(*o)) continue;
      for (auto& c : o->components())
        if (&c->type() == info) {
          target = c.get();
          break;
        }
      if (target) break;
    }
    if (cmd == "call") {
      if (words.size() != 1) fail("call takes no arguments");
      const OperationInfo* op = info->FindOperation(member);
      if (!op) fail("unknown operation '" + words[0] + "'");
      if (!target) fail("no live " + type);
      op->call(*target);
    } else {
      const FieldInfo* field = info->FindField(member);
      if (!field) fail("unknown field '" + words[0] + "'");
      if (!target) fail("no live " + type);
      std::string valueText = Trim(rest.substr(words[0].size()));
      if (valueText.empty()) fail("set needs TYPE.FIELD VALUE");
      nlohmann::json value = nlohmann::json::parse(valueText, nullptr, false);
      if (value.is_discarded()) value = valueText;  // a bare word is a text
      struct Checker : ValidateContext {
        std::string error;
        const ContentLibrary* lib;
        void Fail(const std::string& m) override { error = m; }
        const ObjectProto* FindObject(std::string_view) const override { return nullptr; }
        const ContentLibrary& content() const override { return *lib; }
      } check;
      check.lib = &process_.content();
      if (field->kind == "object" || field->kind == "component") fail("set cannot change references");
      field->validate(value, check);
      if (!check.error.empty()) fail(check.error);
      struct Resolver : ResolveContext {
        const ContentLibrary* lib;
        Object* FindObject(std::string_view) const override { return nullptr; }
        const ContentLibrary& content() const override { return *lib; }
      } resolve;
      resolve.lib = &process_.content();
      field->set(*target, value, resolve);
    }
  } else if (cmd == "pref-int") {
    int64_t v = 0;
    if (words.size() != 2 || !ParseInt64(words[1], v) || v < INT32_MIN || v > INT32_MAX) fail("pref-int needs KEY N");
    process_.prefs().WriteInt(words[0], static_cast<int32_t>(v));
    process_.prefs().Flush();
  } else if (cmd == "pref-text") {
    if (words.empty()) fail("pref-text needs KEY TEXT");
    std::string text = Trim(rest.substr(words[0].size()));
    process_.prefs().WriteText(words[0], text);
    process_.prefs().Flush();
  } else if (cmd == "clock") {
    if (words.size() != 1) fail("clock needs TICKS or +SECONDS");
    if (words[0][0] == '+' || words[0][0] == '-') {
      double s = 0;
      if (!ParseDouble(words[0].substr(1), s) || !std::isfinite(s)) fail("bad seconds");
      process_.clock().AdvanceSeconds(words[0][0] == '+' ? s : -s);
    } else {
      uint64_t ticks = 0;
      if (!ParseUint64(words[0], ticks)) fail("bad tick count");
      process_.clock().SetTicks(ticks);
    }
  } else if (cmd == "ad-ready") {
    if (words.size() != 2 || (words[1] != "yes" && words[1] != "no")) fail("ad-ready needs PLACEMENT yes|no");
    process_.ads().SetReady(words[0], words[1] == "yes");
  } else if (cmd == "ad-result") {
    if (words.size() != 1) fail("ad-result needs finished|skipped|failed");
    AdResult r = AdResult::kFailed;
    if (words[0] == "finished") r = AdResult::kFinished;
    else if (words[0] == "skipped") r = AdResult::kSkipped;
    else if (words[0] == "failed") r = AdResult::kFailed;
    else fail("ad-result needs finished|skipped|failed");
    if (!process_.ads().Finish(r)) fail("no advert is showing");
  } else if (cmd == "ad-close") {
    if (!words.empty()) fail("ad-close takes no arguments");
    if (!process_.ads().Finish(AdResult::kFinished)) fail("no advert is showing");
  } else if (cmd == "restart") {
    if (!words.empty()) fail("restart takes no arguments");
    process_.Restart();
  } else if (cmd == "kill") {
    if (!words.empty()) fail("kill takes no arguments");
    process_.Kill();
  } else if (cmd == "dump") {
    if (!words.empty()) fail("dump takes no arguments");
    // Saved texts and labels may hold any bytes; JSON output needs valid UTF-8.
    output_(process_.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } else {
    fail("unknown command '" + cmd + "'");
  }
}

}  // namespace sky
