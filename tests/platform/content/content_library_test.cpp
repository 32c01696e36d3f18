#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/content/content_library.h"
#include "platform/core/probe_components.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Writes a one-scene content folder whose scene holds `objects`.
fs::path MakeContent(const std::string& objects, const std::string& templates = "") {
  static int n = 0;
  fs::path dir = fs::temp_directory_path() / ("skyhop_loader_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "scenes/index.json") << R"({"scenes": [{"name": "S", "file": "s.json"}]})";
  std::ofstream(dir / "scenes/s.json") << R"({"objects": [)" + objects + "]}";
  if (!templates.empty()) std::ofstream(dir / "templates/T.json") << templates;
  return dir;
}

std::string LoadError(const fs::path& dir) {
  try {
    ContentLibrary::Load(dir.string());
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// "unknown template instance" → "unknown_template_instance", for readable test names.
std::string CaseName(std::string what) {
  for (char& c : what)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return what;
}

struct BadContent {
  const char* what;
  const char* objects;
  const char* expect;  // part of the message
};

void PrintTo(const BadContent& c, std::ostream* os) { *os << c.what; }

class LoaderErrors : public ::testing::TestWithParam<BadContent> {};

TEST_P(LoaderErrors, NameTheFileTheObjectAndTheProblem) {
  const BadContent& c = GetParam();
  std::string message = LoadError(MakeContent(c.objects));
  ASSERT_FALSE(message.empty()) << c.what << " was accepted";
  EXPECT_NE(message.find("s.json"), std::string::npos) << message;
  EXPECT_NE(message.find(c.expect), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfBadReference, LoaderErrors,
    ::testing::Values(
        BadContent{"unknown type", R"({"name": "X", "components": [{"type": "NoSuchThing"}]})",
                   "object 'X': unknown component type 'NoSuchThing'"},
        BadContent{"unknown field", R"({"name": "X", "components": [{"type": "TestProbe", "lable": "a"}]})",
                   "TestProbe: unknown field 'lable'"},
        BadContent{"wrong field type", R"({"name": "X", "components": [{"type": "TestProbe", "label": 3}]})",
                   "TestProbe.label: expected a text"},
        BadContent{"unknown object", R"({"name": "X", "components": [{"type": "TestProbe", "buddy": "Nobody"}]})",
                   "TestProbe.buddy: no object named 'Nobody'"},
        BadContent{"unknown template", R"({"name": "X", "components": [{"type": "TestSpawner", "what": "Nope"}]})",
                   "unknown template 'Nope'"},
        BadContent{"unknown template instance", R"({"template": "Ghost", "name": "X"})", "unknown template 'Ghost'"},
        BadContent{"unknown operation",
                   R"({"name": "X", "components": [{"type": "TestBinder", "onPress": [{"object": "X", "type": "TestProbe", "operation": "Jump"}]}, {"type": "TestProbe"}]})",
                   "unknown operation 'TestProbe.Jump'"},
        BadContent{"operation on a missing component",
                   R"({"name": "X", "components": [{"type": "TestBinder", "onPress": [{"object": "X", "type": "TestProbe", "operation": "Poke"}]}]})",
                   "object 'X' has no component 'TestProbe'"},
        BadContent{"unknown object key", R"({"name": "X", "colour": "red"})", "unknown key 'colour'"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return CaseName(info.param.what); });

TEST(ContentLoader, BadJsonUnknownSceneFileAndUnsafeNamesAreReported) {
  fs::path dir = MakeContent(R"({"name": "X"})");
  std::ofstream(dir / "scenes/s.json") << "{ not json";
  EXPECT_NE(LoadError(dir).find("s.json: not valid JSON"), std::string::npos);

  std::ofstream(dir / "scenes/index.json") << R"({"scenes": [{"name": "S", "file": "../../etc/passwd"}]})";
  EXPECT_NE(LoadError(dir).find("file must be a plain name"), std::string::npos);

  EXPECT_NE(LoadError(dir / "missing").find("content folder not found"), std::string::npos);
}

TEST(ContentLoader, GoodContentLoadsAndOperationBindingsResolve) {
  fs::path dir = MakeContent(
      R"({"name": "X", "components": [{"type": "TestBinder", "onPress": [{"object": "Y", "type": "TestProbe", "operation": "Poke"}]}]},
         {"name": "Y", "components": [{"type": "TestProbe", "label": "y"}]})");
  auto lib = ContentLibrary::Load(dir.string());
  ASSERT_NE(lib->FindScene("S"), nullptr);
  EXPECT_EQ(lib->FindScene("S")->objects.size(), 2u);
  EXPECT_EQ(lib->SceneAt(0)->name, "S");
  EXPECT_EQ(lib->SceneAt(1), nullptr);
}

}  // namespace
}  // namespace sky::test
