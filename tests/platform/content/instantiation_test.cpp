#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/content/instantiation.h"
#include "platform/core/probe_components.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Root's probe points at "Inner": its own child in every instance.
constexpr const char* kTemplateT = R"({"name": "Root", "components": [{"type": "TestProbe", "label": "root", "buddy": "Inner"}],
  "children": [{"name": "Inner", "components": [{"type": "TestProbe", "label": "template inner"}]}]})";
// An instance of T inside another template, pointed by its set at a sibling of that template.
constexpr const char* kTemplateU = R"({"name": "Shell", "children": [
  {"template": "T", "name": "Nested", "set": {"TestProbe": {"buddy": "Sibling"}}},
  {"name": "Sibling", "components": [{"type": "TestProbe", "label": "sibling"}]}]})";
constexpr const char* kSceneInner = R"({"name": "Inner", "components": [{"type": "TestProbe", "label": "scene inner"}]})";

struct ScopeCase {
  const char* what;
  std::string scene;  // the whole scene document
  const char* probe;  // the object whose buddy is looked at
  const char* expect;  // the buddy's label, or part of the load error
  bool loads = true;
};

fs::path MakeScopeContent(const std::string& scene) {
  static int n = 0;
  fs::path dir = fs::temp_directory_path() / ("skyhop_scopes_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "scenes/index.json") << R"({"scenes": [{"name": "S", "file": "s.json"}]})";
  std::ofstream(dir / "scenes/s.json") << scene;
  std::ofstream(dir / "templates/T.json") << kTemplateT;
  std::ofstream(dir / "templates/U.json") << kTemplateU;
  return dir;
}

std::string Objects(const std::string& list) { return R"({"objects": [)" + list + "]}"; }

ObjectProto Proto(const char* name, bool instance = false, std::vector<ObjectProto> children = {}) {
  ObjectProto p;
  p.name = name;
  p.scopeRoot = instance;
  p.children = std::move(children);
  return p;
}

// Both the engine and the checks ask the walk what a name means, so its lookup is the rule:
// the first object listed under the name wins, and an instance's insides are listed only in
// the scope it opens (its own name in both).
TEST(InstantiationWalk, ANameMeansTheFirstObjectListedWithItInTheScope) {
  // Steps: 0 Root, 1 Twin, 2 Copy (an instance), 3 Twin inside Copy, 4 Deep inside Copy, 5 Twin.
  const ObjectProto root = Proto(
      "Root", false, {Proto("Twin"), Proto("Copy", true, {Proto("Twin", false, {Proto("Deep")})}), Proto("Twin")});
  const Instantiation plan(root);  // holds pointers into `root`
  ASSERT_EQ(plan.steps().size(), 6u);
  const int outside = plan.steps()[0].scope, inside = plan.steps()[2].scope;
  ASSERT_NE(outside, inside);
  EXPECT_EQ(plan.steps()[4].scope, inside);
  EXPECT_EQ(plan.steps()[2].outer, outside);
  EXPECT_EQ(plan.steps()[0].outer, outside) << "at the top, one file out is the root scope itself";
  struct Case {
    const char* what;
    int scope;
    const char* name;
    int step;
  } cases[] = {
      {"the earlier of two names outside", outside, "Twin", 1},
      {"inside, the instance's own", inside, "Twin", 3},
      {"the instance by its name outside", outside, "Copy", 2},
      {"the instance by its name inside", inside, "Copy", 2},
      {"a grandchild of the instance inside", inside, "Deep", 4},
      {"the instance's insides are not listed outside", outside, "Deep", -1},
      {"the outside is not listed inside", inside, "Root", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plan.Find(c.scope, c.name), c.step);
  }
}

class InstanceScopes : public EngineFixture {};

// The engine and the content checks read names from the same walk: a name the checks accept
// is the object the engine binds, and one they refuse is one the engine would not find.
TEST_F(InstanceScopes, NamesResolveInTheFileThatWroteThem) {
  const std::string copy = R"({"template": "T", "name": "Copy"})";
  const ScopeCase cases[] = {
      {"a template's own names resolve inside its instance", Objects(std::string(kSceneInner) + "," + copy), "Copy",
       "template inner"},
      {"a scene's set on an instance resolves in the scene",
       Objects(std::string(kSceneInner) + R"(, {"template": "T", "name": "Copy", "set": {"TestProbe": {"buddy": "Inner"}}})"),
       "Copy", "scene inner"},
      {"a scene's override on an instance resolves in the scene",
       R"({"objects": [)" + std::string(kSceneInner) + "," + copy +
           R"(], "overrides": {"Copy": {"TestProbe": {"buddy": "Inner"}}}})",
       "Copy", "scene inner"},
      {"an instance is found by its own name from the scene",
       Objects(R"({"name": "Watcher", "components": [{"type": "TestProbe", "label": "watcher", "buddy": "Copy"}]},)" + copy),
       "Watcher", "root"},
      {"a template's set on a nested instance resolves in that template", Objects(R"({"template": "U", "name": "Box"})"),
       "Nested", "sibling"},
      {"the scene cannot see into an instance",
       Objects(R"({"name": "Watcher", "components": [{"type": "TestProbe", "buddy": "Inner"}]},)" + copy), "Watcher",
       "no object named 'Inner'", false},
      {"a set on an instance does not see the instance's insides",
       Objects(R"({"template": "T", "name": "Copy", "set": {"TestProbe": {"buddy": "Inner"}}})"), "Copy",
       "no object named 'Inner'", false},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = MakeScopeContent(c.scene);
    if (!c.loads) {
      try {
        ContentLibrary::Load(dir.string());
        ADD_FAILURE() << "loaded";
      } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
      }
      continue;
    }
    Boot(dir.string());
    ASSERT_TRUE(engine->LoadSceneNow("S"));
    Object* probe = engine->Find(c.probe);
    ASSERT_NE(probe, nullptr);
    auto* p = probe->GetComponent<TestProbe>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->buddy.Live());
    EXPECT_EQ(p->buddy->GetComponent<TestProbe>()->label, c.expect);
  }
}

}  // namespace
}  // namespace sky::test
