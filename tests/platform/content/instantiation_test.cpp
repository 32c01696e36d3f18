#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
