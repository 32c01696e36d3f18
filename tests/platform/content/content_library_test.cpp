/*
 * Loads small content folders written to the temporary directory and checks what comes back: the
 * scenes of good content, or a ContentError whose message names the place and the problem.
 * MakeContent writes a complete folder, a test may then overwrite or replace single files in it,
 * and LoadError turns the outcome of the load into a string. An empty string there means the
 * content was accepted. Tables of cases pair a piece of bad content with a part of the message it
 * must give, so wording changed in the loader has to be changed here too.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/content/content_library.h"
#include "platform/core/probe_components.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Writes a one-scene content folder whose scene holds `objects`.
fs::path MakeContent(const std::string& objects, const std::string& templates = "") {
  // The counter separates the folders of one process and the process id those of test programs
  // running at once: the third call in process 4242 gives skyhop_loader_4242_2.
  static int n = 0;
  fs::path dir = fs::temp_directory_path() / ("skyhop_loader_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  // Process ids come round again, so a folder of this name may be left from an earlier run, and a
  // stray template in it would be loaded with the rest.
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before a load reads it.
  std::ofstream(dir / "scenes/index.json") << R"({"scenes": [{"name": "S", "file": "s.json"}]})";
  // The text goes between the brackets unparsed, so a caller may pass several objects parted by
  // commas.
  std::ofstream(dir / "scenes/s.json") << R"({"objects": [)" + objects + "]}";
  if (!templates.empty()) std::ofstream(dir / "templates/T.json") << templates;
  return dir;
}

// Gives the message of the refusal, or an empty string when the folder loads. Only ContentError is
// caught: an exception of another type leaves the helper and fails the test.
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
  // GoogleTest takes only letters, digits and underscores in the name of a parameterised case. The
  // cast is needed because isalnum is undefined for a negative char.
  for (char& c : what)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return what;
}

struct BadContent {
  const char* what;
  const char* objects;
  const char* expect;  // part of the message
};

// GoogleTest finds this by argument lookup and prints the case's description in place of the bytes
// of the struct.
void PrintTo(const BadContent& c, std::ostream* os) { *os << c.what; }

class LoaderErrors : public ::testing::TestWithParam<BadContent> {};

// Runs once for each entry of the table below. An accepted folder ends the case at the first
// check, since the searches after it would have no message to look in.
TEST_P(LoaderErrors, NameTheFileTheObjectAndTheProblem) {
  const BadContent& c = GetParam();
  std::string message = LoadError(MakeContent(c.objects));
  ASSERT_FALSE(message.empty()) << c.what << " was accepted";
  EXPECT_NE(message.find("s.json"), std::string::npos) << message;
  EXPECT_NE(message.find(c.expect), std::string::npos) << message;
}

// Each entry should break one thing only, so that the expected problem is the one reported. The
// unknown operation has a TestProbe on X, which lets the lookup get as far as the operation
// "Jump"; the entry after it leaves the probe out, so the same kind of binding stops at the
// component.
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

// One folder is damaged step by step. The scene file is still broken when the index is replaced,
// so the second message also shows that file names in the index are checked before a scene is
// read.
TEST(ContentLoader, BadJsonUnknownSceneFileAndUnsafeNamesAreReported) {
  fs::path dir = MakeContent(R"({"name": "X"})");
  std::ofstream(dir / "scenes/s.json") << "{ not json";
  EXPECT_NE(LoadError(dir).find("s.json: not valid JSON"), std::string::npos);

  std::ofstream(dir / "scenes/index.json") << R"({"scenes": [{"name": "S", "file": "../../etc/passwd"}]})";
  EXPECT_NE(LoadError(dir).find("file must be a plain name"), std::string::npos);

  EXPECT_NE(LoadError(dir / "missing").find("content folder not found"), std::string::npos);
}

// X is bound to an operation on Y, which is listed after it, so a binding may point forward in the
// scene. An index one past the last scene gives null.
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

// Wraps a value in lists: a depth of 2 gives [[1]].
std::string Nested(int depth, const std::string& inside = "1") {
  return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}

// Templates B1 … B`layers`, each holding ten instances of the one before, over a one-object B0.
void WriteTemplateLayers(const fs::path& dir, int layers) {
  std::ofstream(dir / "templates/B0.json") << R"({"name": "Leaf"})";
  // A layer is its own root plus ten copies of the layer below, so B1 makes 11 objects, B2 111, B3
  // 1,111 and B4 11,111.
  for (int i = 1; i <= layers; ++i) {
    std::string children;
    for (int k = 0; k < 10; ++k) children += std::string(k ? "," : "") + R"({"template": "B)" + std::to_string(i - 1) + "\"}";
    std::ofstream(dir / ("templates/B" + std::to_string(i) + ".json")) << R"({"name": "Layer", "children": [)" + children + "]}";
  }
}

// Ten templates, each holding ten instances of the one before: 10^10 objects if built.
void WriteTemplateBomb(const fs::path& dir) { WriteTemplateLayers(dir, 9); }

// Each of ten templates holds four instances of a 11,111-object one: under the cap of one
// instantiation, but near half a million objects in all, from a few kilobytes of files.
void WriteWideTemplateBomb(const fs::path& dir) {
  // Each W makes 1 + 4 × 11,111 = 44,445 objects, under the 50,000 of one instantiation. Two of
  // them make 88,890 and three 133,335, so the ten cannot fit under the total of 100,000.
  WriteTemplateLayers(dir, 4);
  for (int a = 0; a < 10; ++a) {
    std::ofstream(dir / ("templates/W" + std::to_string(a) + ".json"))
        << R"({"name": "Wide", "children": [{"template": "B4"}, {"template": "B4"}, {"template": "B4"}, {"template": "B4"}]})";
  }
}

// The objects are a std::string because some are put together at run time from Nested. The
// alteration runs after the folder is complete, so it can overwrite any file in it.
struct HostileContent {
  const char* what;
  std::string objects;                         // the scene's objects
  std::function<void(const fs::path&)> alter;  // then changes to the folder
  const char* expect;                          // part of the message
};

// Content a hostile or careless hand wrote: each is refused with a message that says where,
// without crashing, hanging or running out of memory on the way.
TEST(ContentLoader, HostileContentIsRefusedWithAMessage) {
  auto none = [](const fs::path&) {};
  // The two unsigned numbers are chosen for how they wrap. 18446744073709551615 is 2^64 - 1 and
  // would turn into -1; 18446744071562067968 is 2^64 - 2^31 and would turn into -2147483648, a
  // valid sort order. Both are refused only if the range is checked before the number is made
  // signed.
  const HostileContent cases[] = {
      {"a field value nested 20000 deep",
       R"({"name": "X", "components": [{"type": "TestProbe", "label": )" + Nested(20000) + "}]}", none,
       "s.json: object 'X': TestProbe.label: value nested deeper than 64 levels"},
      {"a deep value in a set on an instance", R"({"template": "T", "name": "Copy", "set": {"TestProbe": {"label": )" +
                                                   Nested(5000) + "}}}",
       [](const fs::path& d) {
         // The set needs a TestProbe in the template to write to, so the depth of the value is
         // what gets refused.
         std::ofstream(d / "templates/T.json") << R"({"name": "Root", "components": [{"type": "TestProbe"}]})";
       },
       "s.json: object 'Copy': TestProbe.label: value nested deeper than 64 levels"},
      {"a deep value in the settings", R"({"name": "X"})",
       [](const fs::path& d) { std::ofstream(d / "settings.json") << R"({"physics": )" + Nested(20000) + "}"; },
       "settings.json: 'physics': value nested deeper than 64 levels"},
      {"the largest unsigned number as a whole number",
       R"({"name": "X", "components": [{"type": "Canvas", "sortOrder": 18446744073709551615}]})", none,
       "object 'X': Canvas.sortOrder: number out of range"},
      {"an unsigned number that wraps to the smallest signed one",
       R"({"name": "X", "components": [{"type": "Canvas", "sortOrder": 18446744071562067968}]})", none,
       "object 'X': Canvas.sortOrder: number out of range"},
      {"a template bomb", R"({"template": "B9", "name": "Boom"})", WriteTemplateBomb, "would make more than 50000 objects"},
      {"many templates each under the cap", R"({"name": "X"})", WriteWideTemplateBomb,
       "would take the content past 100000 objects in all"},
      {"a scene name in the index nested 20000 deep", R"({"name": "X"})",
       [](const fs::path& d) {
         // With no text for a name, the message points to the entry by its position, counted from
         // 0.
         std::ofstream(d / "scenes/index.json") << R"({"scenes": [{"name": )" + Nested(20000) + R"(, "file": "s.json"}]})";
       },
       "index.json: scene entry 0 needs \"name\" and \"file\""},
      {"a base name nested 20000 deep", R"({"name": "X"})",
       [](const fs::path& d) { std::ofstream(d / "scenes/s.json") << R"({"base": [)" + Nested(20000) + "]}"; },
       "s.json: unknown base ''"},
      {"a number as the name of an object with an unknown key", R"({"name": 5, "colour": "red"})", none,
       "object 'Object': unknown key 'colour'"},
      {"a list as the name of an instance of an unknown template", R"({"template": "Nope", "name": [1]})", none,
       "object 'Nope': unknown template 'Nope'"},
      {"a misspelt scene key", R"({"name": "X"})",
       [](const fs::path& d) { std::ofstream(d / "scenes/s.json") << R"({"objcts": [{"name": "X"}]})"; },
       "s.json: unknown key 'objcts'"},
      {"scene objects that are not a list", R"({"name": "X"})",
       [](const fs::path& d) { std::ofstream(d / "scenes/s.json") << R"({"objects": {"name": "X"}})"; },
       "s.json: 'objects' must be a list"},
      {"a FIFO among the templates", R"({"name": "X"})",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "templates/F.json").c_str(), 0600), 0); },
       "F.json: is not a regular file"},
      {"a FIFO as the scene file", R"({"name": "X"})",
       [](const fs::path& d) {
         // mkfifo fails on a path that exists, so the scene file goes first. Opening a FIFO to
         // read waits for a writer, and none comes here: the load must look at the kind of file
         // before it opens it, or the test hangs.
         fs::remove(d / "scenes/s.json");
         ASSERT_EQ(::mkfifo((d / "scenes/s.json").c_str(), 0600), 0);
       },
       "s.json: is not a regular file"},
      {"a FIFO among the assets", R"({"name": "X"})",
       [](const fs::path& d) {
         // MakeContent writes no assets, so their folders are made here.
         fs::create_directories(d / "assets/fonts");
         ASSERT_EQ(::mkfifo((d / "assets/fonts/ui_font.ttf").c_str(), 0600), 0);
       },
       "ui_font.ttf: is not a regular file"},
      {"a folder as the scene file", R"({"name": "X"})",
       [](const fs::path& d) {
         // The file has to go before a folder can take its name.
         fs::remove(d / "scenes/s.json");
         fs::create_directories(d / "scenes/s.json");
       },
       "s.json: is not a regular file"},
  };
  // Every case gets a folder of its own, so no alteration reaches the next one. An empty message
  // fails the search as well and is shown as "accepted".
  for (const HostileContent& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path dir = MakeContent(c.objects);
    c.alter(dir);
    std::string message = LoadError(dir);
    EXPECT_NE(message.find(c.expect), std::string::npos) << (message.empty() ? "accepted" : message);
  }
}

TEST(ContentLoader, WholeNumbersAtTheEdgesOfTheirRangeLoad) {
  // The limits of a signed 32-bit number are themselves allowed. The smallest is the very value
  // that a wrapped unsigned number would land on in the table above, and here it loads because it
  // was written as such.
  for (const char* n : {"2147483647", "-2147483648", "0"}) {
    SCOPED_TRACE(n);
    fs::path dir = MakeContent(std::string(R"({"name": "X", "components": [{"type": "Canvas", "sortOrder": )") + n + "}]}");
    EXPECT_EQ(LoadError(dir), "");
  }
}

TEST(ContentLoader, AFolderThatCannotBeListedIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
  fs::path dir = MakeContent(R"({"name": "X"})");
  // The permissions are given back before the check, so the folder can be listed and removed again
  // whatever the outcome.
  fs::permissions(dir / "templates", fs::perms::none);
  std::string message = LoadError(dir);
  fs::permissions(dir / "templates", fs::perms::owner_all);
  EXPECT_NE(message.find("templates: cannot be listed"), std::string::npos) << message;
}

}  // namespace
}  // namespace sky::test
