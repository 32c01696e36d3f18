/*
 * Turns script text into calls on a SimProcess. RunLine strips the comment, splits what is left
 * into a Line and looks its first word up in kCommands, whose entry holds the handler to run.
 * Handlers check their own arguments and leave through Line::Fail, which throws a ScriptError with
 * the line's number. State lives in the process, not here, so commands that ran before a failure
 * keep their effect. Only dump writes to the output.
 */
#include "sim/scenario_runner.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/type_registry.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/whole_number.h"
#include "platform/services/clock.h"
#include "platform/ui/ui_input.h"

namespace sky {

namespace {

// Carriage returns count as blanks, so scripts with Windows line ends read the same.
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
  // The whole word must be used up, so "1.5x" fails. Signs and "inf" do pass strtod, which leaves
  // range checks to the callers.
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}

// An upper bound for one command, so a mistyped count fails at once instead of running for hours.
constexpr int64_t kMaxFrames = 100'000'000;

// One script line, split: the command word, the rest of the line, and the rest as words.
struct Line {
  // A reference to RunLine's argument, kept for error messages: a Line must not outlive that
  // string.
  const std::string& raw;
  int number;
  std::string cmd;
  std::string rest;
  std::vector<std::string> words;
  // Does not return, so handlers can test, call Fail and carry on with no return of their own.
  [[noreturn]] void Fail(const std::string& why) const { throw ScriptError(number, why + " in '" + raw + "'"); }
};

using Output = ScenarioRunner::Output;

void Load(SimProcess& process, const Output&, const Line& l) {
  if (l.rest.empty()) l.Fail("load needs a scene name");
  // Checked here so that a wrong name is reported with the script's line and the current scene
  // stays as it was.
  if (!process.content().FindScene(l.rest)) l.Fail("no scene named '" + l.rest + "'");
  process.engine().LoadSceneNow(l.rest);
}

// Serves both frames and seconds. A frame time of 0 or nan is let through for frames, to try odd
// times on the engine, but refused for seconds, which divides by it.
void Advance(SimProcess& process, const Output&, const Line& l) {
  const auto& words = l.words;
  if (words.empty() || words.size() > 2) l.Fail(l.cmd + " needs a count and an optional frame time");
  double dt = 1.0 / 60;
  if (words.size() == 2 && !ParseDouble(words[1], dt)) l.Fail("bad frame time");
  int64_t frames = 0;
  if (l.cmd == "frames") {
    if (!ParseWhole(words[0], frames) || frames < 0 || frames > kMaxFrames) l.Fail("bad frame count");
  } else {
    double s = 0;
    // Written as negated comparisons because any comparison with nan is false: `s < 0` would let
    // nan pass, `!(s >= 0)` catches it.
    if (!ParseDouble(words[0], s) || !(s >= 0) || !(dt > 0)) l.Fail("bad number of seconds");
    // Rounded, since the quotient can fall just short of a whole number. "seconds 2" gives 2 /
    // (1/60) = 120 frames; "seconds 2 0.1" gives 20.
    double n = std::round(s / dt);
    if (n > kMaxFrames) l.Fail("too many frames");
    frames = static_cast<int64_t>(n);
  }
  for (int64_t i = 0; i < frames; ++i) process.Frame(dt);
}

void Point(SimProcess& process, const Output&, const Line& l) {
  if (l.rest.empty()) l.Fail(l.cmd + " needs an object name");
  Engine& engine = process.engine();
  // Looked up when the command runs, so an object has to exist and be active by then; run frames
  // first if it appears later.
  Object* target = engine.Find(l.rest);
  if (!target) l.Fail("no active object named '" + l.rest + "'");
  auto& input = engine.Use<UiInput>();
  if (l.cmd == "press") input.PressObject(*target);
  else if (l.cmd == "release") input.ReleaseObject(*target);
  else input.Click(*target);
}

// Resolves TYPE.NAME in two steps: the type and member come from the registry, the target from the
// live objects. Unknown names are reported before a missing target, so a typing error is not
// mistaken for a component that is absent from the scene.
void CallOrSet(SimProcess& process, const Output&, const Line& l) {
  const auto& words = l.words;
  if (words.empty()) l.Fail(l.cmd + " needs TYPE.NAME");
  auto dot = words[0].find('.');
  if (dot == std::string::npos) l.Fail("expected TYPE.NAME");
  std::string type = words[0].substr(0, dot), member = words[0].substr(dot + 1);
  const TypeInfo* info = TypeRegistry::Instance().Find(type);
  if (!info) l.Fail("unknown component type '" + type + "'");
  Component* target = nullptr;
  // The first component of exactly this type on a findable object is taken; with several in the
  // scene, the order of objects() decides.
  for (auto& o : process.engine().objects()) {
    if (!Engine::Findable(*o)) continue;
    for (auto& c : o->components())
      if (&c->type() == info) {
        target = c.get();
        break;
      }
    if (target) break;
  }
  if (l.cmd == "call") {
    if (words.size() != 1) l.Fail("call takes no arguments");
    const OperationInfo* op = info->FindOperation(member);
    if (!op) l.Fail("unknown operation '" + words[0] + "'");
    if (!target) l.Fail("no live " + type);
    op->call(*target);
    return;
  }
  const FieldInfo* field = info->FindField(member);
  if (!field) l.Fail("unknown field '" + words[0] + "'");
  if (!target) l.Fail("no live " + type);
  // Taken from the raw rest and not from the split words, so spaces inside a text value survive.
  std::string valueText = Trim(l.rest.substr(words[0].size()));
  if (valueText.empty()) l.Fail("set needs TYPE.FIELD VALUE");
  // Parsed without exceptions. `5` becomes a number, `"5"` in quotes a text, and `hello` is not
  // JSON, so the next line keeps it as a text.
  nlohmann::json value = nlohmann::json::parse(valueText, nullptr, false);
  if (value.is_discarded()) value = valueText;  // a bare word is a text
  // Collects the validator's complaint instead of throwing, so it can be raised as a script error.
  // Its FindObject can return null because reference fields are refused before validation.
  struct Checker : ValidateContext {
    std::string error;
    const ContentLibrary* lib;
    void Fail(const std::string& m) override { error = m; }
    const ObjectProto* FindObject(std::string_view) const override { return nullptr; }
    const ContentLibrary& content() const override { return *lib; }
  } check;
  check.lib = &process.content();
  if (field->kind == "object" || field->kind == "component") l.Fail("set cannot change references");
  // Validation comes before set, so a value of the wrong kind stops the script with the field
  // untouched.
  field->validate(value, check);
  if (!check.error.empty()) l.Fail(check.error);
  struct Resolver : ResolveContext {
    const ContentLibrary* lib;
    Object* FindObject(std::string_view) const override { return nullptr; }
    const ContentLibrary& content() const override { return *lib; }
  } resolve;
  resolve.lib = &process.content();
  field->set(*target, value, resolve);
}

void PrefInt(SimProcess& process, const Output&, const Line& l) {
  int64_t v = 0;
  // Read as 64 bits and then held to the 32-bit range, so 3000000000 is refused and not wrapped by
  // the cast.
  if (l.words.size() != 2 || !ParseWhole(l.words[1], v) || v < INT32_MIN || v > INT32_MAX)
    l.Fail("pref-int needs KEY N");
  process.prefs().WriteInt(l.words[0], static_cast<int32_t>(v));
  // Flushed at once, so a kill on the next line does not lose the value.
  process.prefs().Flush();
}

void PrefText(SimProcess& process, const Output&, const Line& l) {
  if (l.words.empty()) l.Fail("pref-text needs KEY TEXT");
  // May be empty: "pref-text KEY" alone stores an empty text. Runs of spaces inside the text are
  // kept.
  std::string text = Trim(l.rest.substr(l.words[0].size()));
  process.prefs().WriteText(l.words[0], text);
  process.prefs().Flush();
}

void SetClock(SimProcess& process, const Output&, const Line& l) {
  if (l.words.size() != 1) l.Fail("clock needs TICKS or +SECONDS");
  const std::string& w = l.words[0];
  // A sign makes the move relative: "+90" goes 90 seconds on and "-90" goes 90 back. A bare number
  // such as "90" sets the clock to that absolute tick.
  if (w[0] == '+' || w[0] == '-') {
    double s = 0;
    if (!ParseDouble(w.substr(1), s) || !std::isfinite(s)) l.Fail("bad seconds");
    process.clock().AdvanceSeconds(w[0] == '+' ? s : -s);
  } else {
    uint64_t ticks = 0;
    if (!ParseWhole(w, ticks)) l.Fail("bad tick count");
    process.clock().SetTicks(ticks);
  }
}

void AdReady(SimProcess& process, const Output&, const Line& l) {
  if (l.words.size() != 2 || (l.words[1] != "yes" && l.words[1] != "no")) l.Fail("ad-ready needs PLACEMENT yes|no");
  process.ads().SetReady(l.words[0], l.words[1] == "yes");
}

void AdResultOf(SimProcess& process, const Output&, const Line& l) {
  if (l.words.size() != 1) l.Fail("ad-result needs finished|skipped|failed");
  // The starting value only satisfies the compiler; a word outside the three ends in Fail before
  // Finish is reached.
  AdResult r = AdResult::kFailed;
  if (l.words[0] == "finished") r = AdResult::kFinished;
  else if (l.words[0] == "skipped") r = AdResult::kSkipped;
  else if (l.words[0] == "failed") r = AdResult::kFailed;
  else l.Fail("ad-result needs finished|skipped|failed");
  if (!process.ads().Finish(r)) l.Fail("no advert is showing");
}

void NoArguments(const Line& l) {
  if (!l.words.empty()) l.Fail(l.cmd + " takes no arguments");
}

// Same effect as "ad-result finished", and likewise an error when no advert is up.
void AdClose(SimProcess& process, const Output&, const Line& l) {
  NoArguments(l);
  if (!process.ads().Finish(AdResult::kFinished)) l.Fail("no advert is showing");
}

void Restart(SimProcess& process, const Output&, const Line& l) {
  NoArguments(l);
  process.Restart();
}

void Kill(SimProcess& process, const Output&, const Line& l) {
  NoArguments(l);
  process.Kill();
}

void Dump(SimProcess& process, const Output& output, const Line& l) {
  NoArguments(l);
  // Saved texts and labels may hold any bytes; JSON output needs valid UTF-8.
  output(process.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Several names may share a handler, which then tells them apart by Line::cmd. Adding an entry is
// enough for both dispatch and help.
struct Command {
  const char* name;
  const char* usage;
  void (*run)(SimProcess&, const Output&, const Line&);
};

// Every command, and the help text, come from this table.
constexpr Command kCommands[] = {
    {"load", "load SCENE", Load},
    {"frames", "frames N [DT]", Advance},
    {"seconds", "seconds S [DT]", Advance},
    {"press", "press NAME", Point},
    {"release", "release NAME", Point},
    {"click", "click NAME", Point},
    {"call", "call TYPE.OPERATION", CallOrSet},
    {"set", "set TYPE.FIELD VALUE", CallOrSet},
    {"pref-int", "pref-int KEY N", PrefInt},
    {"pref-text", "pref-text KEY TEXT", PrefText},
    {"clock", "clock TICKS | clock +SECONDS", SetClock},
    {"ad-ready", "ad-ready PLACEMENT yes|no", AdReady},
    {"ad-result", "ad-result finished|skipped|failed", AdResultOf},
    {"ad-close", "ad-close", AdClose},
    {"restart", "restart", Restart},
    {"kill", "kill", Kill},
    {"dump", "dump", Dump},
};

}  // namespace

std::string ScenarioRunner::Help() {
  std::string out = "scenario commands, one a line ('#' starts a comment; NAME and TEXT run to the end of the line):\n";
  for (const Command& c : kCommands) out += std::string("  ") + c.usage + "\n";
  return out;
}

void ScenarioRunner::Run(std::istream& script) {
  std::string line;
  // Blank and comment lines are counted too, so the number in an error matches the script file.
  int number = 0;
  while (std::getline(script, line)) RunLine(line, ++number);
}

void ScenarioRunner::RunLine(const std::string& raw, int number) {
  std::string text = raw;
  // Cut at the first '#' wherever it stands, so names, texts and values in a script cannot contain
  // one.
  if (auto hash = text.find('#'); hash != std::string::npos) text = text.substr(0, hash);
  text = Trim(text);
  if (text.empty()) return;
  auto space = text.find(' ');
  // "seconds 2 0.1  # wait" arrives as "seconds 2 0.1" and splits into cmd "seconds", rest "2 0.1"
  // and words "2" and "0.1". With no space the rest is empty.
  Line line{raw, number, text.substr(0, space), space == std::string::npos ? "" : Trim(text.substr(space + 1)), {}};
  std::istringstream args(line.rest);
  for (std::string w; args >> w;) line.words.push_back(w);
  for (const Command& c : kCommands)
    if (line.cmd == c.name) return c.run(process_, output_, line);
  line.Fail("unknown command '" + line.cmd + "'");
}

}  // namespace sky
