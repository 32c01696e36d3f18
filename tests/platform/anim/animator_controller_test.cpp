/*
 * Checks how a JSON animation controller is turned into states, tracks and transitions, and what
 * is reported when it is wrong. Small documents built from string pieces go through
 * AnimatorController::Parse, which gives either a controller or a list of problems. The mistake
 * tests look for text in that list, while others use the parsed states, eases and lookups. The
 * last tests read controllers from disk, first directly and then through ContentLibrary::Load,
 * where the same kind of problem arrives inside a ContentError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/content/content_library.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using json = nlohmann::json;

// Text that is not JSON at all makes json::parse throw before the controller is looked at, so even
// a wrong document has to be well-formed JSON.
std::vector<std::string> ProblemsOf(const std::string& text) {
  std::vector<std::string> problems;
  auto controller = AnimatorController::Parse(json::parse(text), nullptr, problems);
  // Both sides are bools: a null controller must come with at least one problem, and a usable one
  // with none.
  EXPECT_EQ(controller == nullptr, !problems.empty());
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

// Documents of one state "A", of one track on it, or of one transition from "A" (parameter "Jump").
std::string OneState(const std::string& body) { return R"({"initial": "A", "states": {"A": )" + body + "}}"; }
// The state gets no duration of its own, so the key times settle it; a case about a key beyond the
// end has to spell out the whole state instead.
std::string OneTrack(const std::string& track) { return OneState(R"({"tracks": [)" + track + "]}"); }
// State A and the bool Jump are declared, so a transition that uses just these names is valid and
// the wrong name in a case is its only mistake.
std::string OneTransition(const std::string& t) {
  return R"({"parameters": {"Jump": false}, "initial": "A", "states": {"A": {}}, "transitions": [)" + t + "]}";
}

TEST(AnimatorControllerTest, FindsEveryKindOfMistakeInADocument) {
  struct Case {
    const char* what;
    std::string doc;
    const char* expected;
  };
  // Positions in the messages count from 1: with keys at 0.5 and 0.2 the second is out of order
  // and is called key 2. Times must strictly increase, so two keys at 0.2 are refused as well.
  const Case cases[] = {
      {"not an object", "[1, 2]", "a controller must be a JSON object"},
      {"unknown top-level key", R"({"initial": "A", "states": {"A": {}}, "transition": []})",
       "unknown key 'transition'"},
      {"no states", R"({"initial": "A", "states": {}})", "needs \"states\""},
      {"no initial", R"({"states": {"A": {}}})", "needs an \"initial\" state"},
      {"unknown initial", R"({"initial": "B", "states": {"A": {}}})", "initial state 'B' is not one of its states"},
      {"unknown next", OneState(R"({"duration": 1, "next": "Nope"})"), "state 'A': unknown next state 'Nope'"},
      {"unknown state key", OneState(R"({"lop": true})"), "state 'A': unknown key 'lop'"},
      {"negative duration", OneState(R"({"duration": -1})"), "\"duration\" must be"},
      {"loop without duration", OneState(R"({"loop": true})"), "a looping state needs a duration"},
      {"loop and next", OneState(R"({"duration": 1, "loop": true, "next": "A"})"), "a looping state cannot move on"},
      {"timeless cycle", R"({"initial": "A", "states": {"A": {"next": "B"}, "B": {"next": "A"}}})",
       "go round without taking any time"},
      {"unknown property", OneTrack(R"({"property": "opactiy", "keys": [[0, 1]]})"),
       "state 'A': track 1: unknown property 'opactiy'"},
      {"unknown ease", OneTrack(R"({"property": "scale", "ease": "bouncy", "keys": [[0, 1]]})"),
       "unknown ease 'bouncy'"},
      {"keys out of order", OneTrack(R"({"property": "scale", "keys": [[0.5, 1], [0.2, 2]]})"),
       "track 1: key 2: keys must be in increasing time order"},
      {"repeated key time", OneTrack(R"({"property": "scale", "keys": [[0.2, 1], [0.2, 2]]})"),
       "keys must be in increasing time order"},
      {"key after the end",
       OneState(R"({"duration": 0.1, "tracks": [{"property": "scale", "keys": [[0, 1], [0.2, 2]]}]})"),
       "a key lies after the end of the state"},
      {"malformed key", OneTrack(R"({"property": "scale", "keys": [[0, 1, 2]]})"), "must be [time, value]"},
      {"text value", OneTrack(R"({"property": "scaleX", "keys": [[0, "big"]]})"), "the value must be a number"},
      {"picture by number", OneTrack(R"({"property": "picture", "keys": [[0, 3]]})"),
       "a picture key needs the name of a picture"},
      {"no keys", OneTrack(R"({"property": "scale", "keys": []})"), "needs \"keys\""},
      {"position on the object itself", OneTrack(R"({"property": "y", "keys": [[0, 1]]})"),
       "\"x\" and \"y\" move a child only"},
      {"empty target part", OneTrack(R"({"property": "y", "target": "Body//Hat", "keys": [[0, 1]]})"),
       "\"target\" must name a child"},
      {"transition to unknown state", OneTransition(R"({"from": "A", "to": "Nope", "when": {"Jump": true}})"),
       "transition 1: unknown state 'Nope'"},
      {"transition from unknown state", OneTransition(R"({"from": "Air", "to": "A", "when": {"Jump": true}})"),
       "transition 1: unknown state 'Air'"},
      {"transition on unknown parameter", OneTransition(R"({"from": "any", "to": "A", "when": {"Jmup": true}})"),
       "transition 1: unknown parameter 'Jmup'"},
      {"transition without conditions", OneTransition(R"({"from": "any", "to": "A"})"), "needs \"when\""},
      {"parameter not a bool", R"({"parameters": {"Speed": 2}, "initial": "A", "states": {"A": {}}})",
       "parameter 'Speed' must be true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto problems = ProblemsOf(c.doc);
    // Looks for a part of the text, so a case pins the important words and still passes if its
    // document raises other problems too.
    EXPECT_NE(Joined(problems).find(c.expected), std::string::npos) << Joined(problems);
  }
}

TEST(AnimatorControllerTest, ReportsEveryProblemOfADocumentTogether) {
  auto problems = ProblemsOf(R"({"initial": "A",
      "states": {"A": {"duration": 1, "next": "X", "tracks": [{"property": "spin", "keys": [[0, 1]]}]}},
      "transitions": [{"from": "Y", "to": "A", "when": {"Z": true}}]})");
  // One each for the next state X, the property spin, the source state Y and the parameter Z.
  // Parsing has to go on after a bad state for the two in the transition to be found.
  EXPECT_EQ(problems.size(), 4u) << Joined(problems);
}

// The longest track decides: last keys at 0.3 and 0.7 give a duration of 0.7.
TEST(AnimatorControllerTest, DurationDefaultsToTheLastKey) {
  std::vector<std::string> problems;
  auto c = AnimatorController::Parse(json::parse(R"({"initial": "A", "states": {"A": {"tracks": [
      {"property": "scale", "keys": [[0, 1], [0.3, 2]]}, {"property": "opacity", "keys": [[0, 0], [0.7, 1]]}]}}})"),
                                     nullptr, problems);
  ASSERT_TRUE(c) << Joined(problems);
  EXPECT_FLOAT_EQ(c->states()[0].duration, 0.7f);
}

TEST(AnimatorControllerTest, EasesShapeEachSegmentBetweenKeys) {
  struct Case {
    AnimEase ease;
    float at;
    float expected;
  };
  // The ease reshapes the fraction of the segment that has passed. From 1 to 2 at 0.5, kIn gives 1
  // + 0.25 and kOut 1 + 0.75; kInOut at 0.25 gives 1 + 2 * 0.0625 = 1.125. kOut at 1.5 is halfway
  // from 2 to 0, so 2 - 2 * 0.75 = 0.5. Times outside the keys hold the nearest key's value.
  const Case cases[] = {
      {AnimEase::kLinear, 0.5f, 1.5f}, {AnimEase::kIn, 0.5f, 1.25f},    {AnimEase::kOut, 0.5f, 1.75f},
      {AnimEase::kInOut, 0.25f, 1.125f}, {AnimEase::kInOut, 0.75f, 1.875f}, {AnimEase::kStep, 0.99f, 1.0f},
      {AnimEase::kLinear, -1.0f, 1.0f}, {AnimEase::kLinear, 5.0f, 0.0f},   {AnimEase::kOut, 1.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.at);
    AnimTrack t;
    t.ease = c.ease;
    t.keys = {{0, 1, {}}, {1, 2, {}}, {2, 0, {}}};
    EXPECT_FLOAT_EQ(t.ValueAt(c.at), c.expected);
  }
}

TEST(AnimatorControllerTest, TheShippedControllersAreWellFormed) {
  std::string dir = RealContentDir() + "/animations";
  for (const char* name : {"panel", "character", "coin"}) {
    SCOPED_TRACE(name);
    std::ifstream in(dir + "/" + name + ".json");
    // Stops before json::parse would throw on an unreadable stream, so the failure names the
    // missing controller.
    ASSERT_TRUE(in) << "missing " << name;
    std::vector<std::string> problems;
    auto c = AnimatorController::Parse(json::parse(in), nullptr, problems);
    ASSERT_TRUE(c) << Joined(problems);
  }
}

TEST(AnimatorControllerTest, ThePanelControllerHasTheFadesAndTheCharacterTheJumpBool) {
  auto load = [](const std::string& name) {
    std::ifstream in(RealContentDir() + "/animations/" + name + ".json");
    std::vector<std::string> problems;
    return AnimatorController::Parse(json::parse(in), nullptr, problems);
  };
  auto panel = load("panel");
  ASSERT_TRUE(panel);
  for (const char* state : {"Hidden", "FadeIn", "Shown", "FadeOut"}) EXPECT_GE(panel->FindState(state), 0) << state;
  // next holds an index into states(), the same kind of number that FindState gives.
  EXPECT_EQ(panel->states()[static_cast<size_t>(panel->FindState("FadeOut"))].next, panel->FindState("Hidden"));
  auto character = load("character");
  ASSERT_TRUE(character);
  EXPECT_GE(character->FindParameter("Jump"), 0);
}

TEST(AnimatorControllerTest, ABadControllerIsAContentLoadErrorNamingIt) {
  try {
    ContentLibrary::Load(TestDataDir("anim/broken"));
    FAIL() << "expected a content error";
  } catch (const ContentError& e) {
    std::string all = Joined(e.problems());
    EXPECT_NE(all.find("object 'Panel': Animator.controller: animation controller 'misnamed': state 'FadeIn': "
                       "unknown next state 'Shwon'"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("object 'Ghost': Animator.controller: unknown animation controller 'absent'"), std::string::npos)
        << all;
    // The count shows that loading goes on after the first bad object and that neither problem is
    // reported twice.
    EXPECT_EQ(e.problems().size(), 2u) << all;
  }
}

}  // namespace
}  // namespace sky::test
