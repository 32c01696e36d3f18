/*
 * Reads a content folder once into prototypes, asset paths and JSON documents, then answers
 * lookups by name from memory. Load runs a Loader that fills the library's maps in a fixed order:
 * settings and asset index first, then templates, then the resources and scenes that copy them.
 * Problems gather in one list and are thrown together at the end, so a caller gets a whole library
 * or an exception. Field values are checked last, by TreeValidator, since they may refer to
 * anything in the library. Files announced in later.json are indexed at load and written to disk
 * afterwards by Receive.
 */
#include "platform/content/content_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/content/content_pack.h"
#include "platform/content/instantiation.h"
#include "platform/content/type_registry.h"
#include "platform/core/component.h"

namespace sky {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Levels of children below a root object. The root is depth 0 and depth 16 still passes, so 17
// levels fit. A template is parsed from depth 0 again, so its inner levels do not count against
// the object that instances it.
constexpr int kMaxNesting = 16;
// Deeper values are refused before anything copies them: copying and checking recurse.
constexpr int kMaxValueDepth = 64;
// Objects one instantiation (a scene, a template, a resource) may create, templates included.
constexpr size_t kMaxObjects = 50'000;
// Objects the whole load may hold (every template, resource and scene is built at load): many
// small files each instancing up to the cap above would otherwise add up without bound.
constexpr size_t kMaxObjectsInAll = 100'000;

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

// Writes a file whole, replacing what was there.
bool WriteFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t at = 0;
  while (at < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from where the last one ended.
    // An interrupted call is repeated, and a result of zero counts as failure, which keeps the
    // loop from spinning.
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // close() may change errno, and Receive puts errno's text into its message, so the write's
      // own error is put back.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    at += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result counts too.
  return ::close(fd) == 0;
}

// Reads a regular file whole. Anything else (a FIFO, a device, a folder) is refused without
// waiting on it: the open does not block, and the type is checked on what was opened.
bool ReadFile(const fs::path& path, std::string& out, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) why = "is not a regular file";
  // Cleared even when the file is refused. After a read error halfway, `out` holds the part read
  // so far, so callers must go by the return value.
  out.clear();
  char buffer[65536];
  while (ok) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

// Whether `j` nests arrays and objects more than `limit` levels deep (without recursing).
bool DeeperThan(const json& j, int limit) {
  // An explicit stack of pointers into `j` takes the place of recursion, so depth costs heap and
  // not call stack. With limit 1, [1] passes: the array is at depth 0 and the number is not
  // structured. [[1]] does not: its inner array is at depth 1, which reaches the limit.
  std::vector<std::pair<const json*, int>> stack{{&j, 0}};
  while (!stack.empty()) {
    auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (depth >= limit) return true;
    for (auto& child : *v) stack.emplace_back(&child, depth + 1);
  }
  return false;
}

// An object's name for a message: its "name" when that is a text (json::value would throw on
// any other kind).
std::string NameOf(const json& j, const std::string& otherwise) {
  // find() gives end() for a value that is no object, so this may be asked of any JSON value.
  auto it = j.find("name");
  return it != j.end() && it->is_string() ? it->get<std::string>() : otherwise;
}

// Whether `j` has `key` holding a text, without copying the value (a copy recurses).
bool HasText(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string();
}

// Declared ahead because the two overloads call each other: an object counts as itself plus its
// children, so a parent with two childless children makes 3.
size_t CountObjects(const std::vector<ObjectProto>& objects);
size_t CountObjects(const ObjectProto& p) { return 1 + CountObjects(p.children); }
size_t CountObjects(const std::vector<ObjectProto>& objects) {
  size_t n = 0;
  for (auto& o : objects) n += CountObjects(o);
  return n;
}

// Scope-aware checks for one file's tree of prototypes.
class TreeValidator : public ValidateContext {
 public:
  TreeValidator(const ContentLibrary& lib, std::vector<std::string>& problems)
      : lib_(lib), problems_(problems) {}

  void Check(const std::vector<ObjectProto>& roots) {
    // The plan is local and plan_ points to it only while the loop runs, so FindObject may be
    // called only from inside a field's validate.
    Instantiation plan(roots);
    plan_ = &plan;
    for (const Instantiation::Step& step : plan.steps()) {
      const ObjectProto& p = *step.proto;
      for (auto& comp : p.components) {
        for (auto& setting : comp.fields) {
          // The scope is worked out for each setting, not once per object: a value set on an
          // instance from outside carries scopeOut 1 and one written beside the component 0, so
          // two settings of one component may look names up in different scopes.
          current_ = plan.ScopeFor(step, setting);
          file_ = p.file ? *p.file : std::string();
          object_ = p.name;
          type_ = comp.type->name;
          field_ = setting.field->name;
          setting.field->validate(*setting.value, *this);
        }
      }
    }
    plan_ = nullptr;
  }

  void Fail(const std::string& message) override {
    std::string line = file_ + ": object '" + object_ + "': " + type_ + "." + field_ + ": " + message;
    // A fault inside a template shows up again in the copies of it held by other templates,
    // resources and scenes. A copy keeps the template's file and, unless renamed, its object name,
    // so the line comes out the same and is reported once. For this the set must last over all the
    // Check calls.
    if (seen_.insert(line).second) problems_.push_back(line);
  }
  const ObjectProto* FindObject(std::string_view name) const override {
    // Find gives an index into the plan's steps, negative when the name is not found in the
    // current scope.
    const int i = plan_->Find(current_, name);
    return i < 0 ? nullptr : plan_->steps()[static_cast<size_t>(i)].proto;
  }
  const ContentLibrary& content() const override { return lib_; }

 private:
  const ContentLibrary& lib_;
  std::vector<std::string>& problems_;
  std::set<std::string> seen_;
  const Instantiation* plan_ = nullptr;
  int current_ = 0;
  std::string file_, object_, type_, field_;
};

}  // namespace

ContentError::ContentError(const std::vector<std::string>& problems)
    : std::runtime_error("content problems:\n" + Join(problems)), problems_(problems) {}

// Works for one Load call and writes straight into the library it was given. A problem is noted
// and parsing goes on with the next item, so that one run reports as much as it can.
class ContentLibrary::Loader {
 public:
  explicit Loader(ContentLibrary& lib) : lib_(lib) {}

  void Run() {
    fs::path root(lib_.root_);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
      problems_.push_back(lib_.root_ + ": content folder not found");
      return;
    }
    LoadSettings(root / "settings.json");
    IndexAssets(root / "assets");
    // Must follow IndexAssets: a listed file whose key is already taken by one on disk is then
    // reported as a second asset.
    IndexLater(root / "later.json");
    LoadDocuments(root / "animations", "animations");
    ReadObjectFiles(root / "templates", rawTemplates_);
    ReadObjectFiles(root / "resources", rawResources_);
    // All the raw templates have been read by now, so one may instance another whatever the order
    // of their files. Those already built on the way are returned from the library at once.
    for (auto& [name, raw] : rawTemplates_) BuildTemplate(name);
    for (auto& [name, raw] : rawResources_) {
      // Each resource has its own count towards kMaxObjects; only loaded_ adds up across them.
      size_t made = 0;
      auto proto = std::make_unique<ObjectProto>(ParseObject(raw.second, raw.first, 0, made));
      loaded_ += CountObjects(*proto);
      lib_.resources_[name] = std::move(proto);
    }
    LoadScenes(root / "scenes");
    // After a parsing problem the trees may lack objects or components, and checking them would
    // add misleading reports about names that cannot be found.
    if (!problems_.empty()) return;
    // Field checks need the whole library (templates, assets) in place.
    TreeValidator validator(lib_, problems_);
    // Check takes a list of roots, so the prototype is copied into a temporary one, which lives
    // until Check returns and so outlasts the plan made from it.
    for (auto& [name, proto] : lib_.templates_) validator.Check({*proto});
    for (auto& [name, proto] : lib_.resources_) validator.Check({*proto});
    for (auto& scene : lib_.scenes_) validator.Check(scene->objects);
  }

  std::vector<std::string> problems_;

 private:
  using Raw = std::pair<std::string, json>;  // file, document

  bool ParseFile(const fs::path& path, json& out) {
    std::string text, why;
    if (!ReadFile(path, text, why)) {
      problems_.push_back(path.string() + ": " + why);
      return false;
    }
    // With exceptions turned off, the parser marks a bad document as discarded, which is tested
    // next.
    out = json::parse(text, nullptr, false);
    if (out.is_discarded()) {
      problems_.push_back(path.string() + ": not valid JSON");
      return false;
    }
    return true;
  }

  // A folder's entries (and its subfolders' when `recursive`). One that cannot be listed, wholly
  // or in part, is a problem: its files would otherwise go missing without a word.
  std::vector<fs::directory_entry> List(const fs::path& dir, bool recursive) {
    std::vector<fs::directory_entry> out;
    std::error_code ec;
    if (recursive) {
      // The error_code forms do not throw: on an error the loop ends, ec stays set for the report
      // below, and the entries found so far are still returned.
      for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
    } else {
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
    }
    if (ec) problems_.push_back(dir.string() + ": cannot be listed (" + ec.message() + ")");
    return out;
  }

  // Keys of a scene or a base document outside `known` are mistakes (a misspelt "objects" would
  // otherwise load an empty scene).
  void CheckKeys(const json& doc, const std::string& file, const std::set<std::string>& known) {
    for (auto& [key, value] : doc.items())
      if (!known.count(key)) problems_.push_back(file + ": unknown key '" + key + "'");
  }

  // Settings are optional: without the file the library keeps its initial settings_ and nothing is
  // reported.
  void LoadSettings(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    json doc;
    if (!ParseFile(path, doc)) return;
    if (!doc.is_object()) return problems_.push_back(path.string() + ": settings must be an object");
    if (!ShallowMembers(doc, path.string())) return;
    lib_.settings_ = std::move(doc);
  }

  void IndexAssets(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (const fs::directory_entry& entry : List(dir, true)) {
      if (!entry.is_regular_file(ec)) {
        // A FIFO or a device where a picture, sound or font belongs would otherwise be missed
        // without a word (a font so missed leaves the game without text).
        if (!entry.is_directory(ec)) problems_.push_back(entry.path().string() + ": is not a regular file");
        continue;
      }
      std::string ext = entry.path().extension().string();
      // Passes over names without an extension, such as "README", and those ending in a bare dot.
      if (ext.size() < 2) continue;
      // The key is the extension and the bare name, without the folder: assets/ui/hero.png becomes
      // "png/hero". Two files hero.png in different subfolders therefore clash, while hero.png and
      // hero.ogg do not.
      std::string key = ext.substr(1) + "/" + entry.path().stem().string();
      if (!lib_.assets_.emplace(key, entry.path().string()).second)
        problems_.push_back(entry.path().string() + ": a second asset named '" + key + "'");
    }
  }

  // Announces assets that come after the load. The list is optional, but when present each entry
  // must name a file under assets/ whose key is still free.
  void IndexLater(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    json doc;
    if (!ParseFile(path, doc)) return;
    if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_array())
      return problems_.push_back(path.string() + ": expected {\"files\": [paths…]}");
    for (const json& f : doc["files"]) {
      if (!f.is_string() || f.get_ref<const std::string&>().rfind("assets/", 0) != 0) {
        problems_.push_back(path.string() + ": " + f.dump() + " is not a path under assets/");
        continue;
      }
      const std::string& rel = f.get_ref<const std::string&>();
      fs::path file = fs::path(lib_.root_) / rel;
      std::string ext = file.extension().string();
      // Any ".." in the text is refused, which keeps the path below the content folder; a name
      // like "a..b.png" is refused as well.
      if (ext.size() < 2 || rel.find("..") != std::string::npos) {
        problems_.push_back(path.string() + ": " + rel + " is not an asset's file");
        continue;
      }
      std::string key = ext.substr(1) + "/" + file.stem().string();
      // Entered like a file that is present, so HasAsset and AssetPath already answer for it;
      // Waiting is what tells that it has yet to arrive.
      if (!lib_.assets_.emplace(key, file.string()).second) {
        problems_.push_back(path.string() + ": " + rel + " is a second asset named '" + key + "'");
        continue;
      }
      // The same file is noted twice: by path for Receive, which compares it with the pack's
      // paths, and by key for Waiting, which is asked by kind and name. Both are cleared together.
      lib_.waiting_.emplace(rel, key);
      lib_.waitingKeys_.insert(key);
    }
  }

  void LoadDocuments(const fs::path& dir, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (const fs::directory_entry& entry : List(dir, false)) {
      if (entry.path().extension() != ".json") continue;
      json doc;
      // The depth is checked before the document is stored, so what FindDocument hands out has
      // members nested within the limit. animations/walk.json is stored as "animations/walk".
      if (ParseFile(entry.path(), doc) && ShallowMembers(doc, entry.path().string()))
        lib_.documents_[folder + "/" + entry.path().stem().string()] = std::move(doc);
    }
  }

  // Only parses the files and keeps them by name; building waits until the whole folder is read,
  // since one object may refer to a template from a file not yet reached.
  void ReadObjectFiles(const fs::path& dir, std::map<std::string, Raw, std::less<>>& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (const fs::directory_entry& entry : List(dir, false)) {
      if (entry.path().extension() != ".json") continue;
      json doc;
      if (ParseFile(entry.path(), doc)) out[entry.path().stem().string()] = {entry.path().string(), std::move(doc)};
    }
  }

  // Builds a template on first request and returns the stored one afterwards. Null means that the
  // name is unknown or that the template is still being built further up the call stack, and
  // ParseObject then reports it at the place of use.
  const ObjectProto* BuildTemplate(const std::string& name) {
    if (auto it = lib_.templates_.find(name); it != lib_.templates_.end()) return it->second.get();
    auto raw = rawTemplates_.find(name);
    if (raw == rawTemplates_.end()) return nullptr;
    // building_ holds the templates now being parsed. If a contains b and b contains a, the second
    // request for a finds its name here and stops, where it would otherwise recurse without end.
    if (!building_.insert(name).second) {
      problems_.push_back(raw->second.first + ": template '" + name + "' contains itself");
      return nullptr;
    }
    size_t made = 0;
    auto proto = std::make_unique<ObjectProto>(ParseObject(raw->second.second, raw->second.first, 0, made));
    building_.erase(name);
    loaded_ += TemplateSize(name, *proto);
    // Taken before the move; it stays valid because the map takes over ownership and the object
    // itself does not move.
    const ObjectProto* result = proto.get();
    lib_.templates_[name] = std::move(proto);
    return result;
  }

  // Counts a finished template once and remembers the result by name, so that many instances of a
  // large template do not each walk its tree again.
  size_t TemplateSize(const std::string& name, const ObjectProto& t) {
    auto [it, added] = templateSizes_.emplace(name, 0);
    if (added) it->second = CountObjects(t);
    return it->second;
  }

  // Each member of a document (settings, animations) nests within the value depth limit.
  bool ShallowMembers(const json& doc, const std::string& file) {
    for (auto& [key, value] : doc.items()) {
      if (!DeeperThan(value, kMaxValueDepth)) continue;
      problems_.push_back(file + ": '" + key + "': value nested deeper than " + std::to_string(kMaxValueDepth) +
                          " levels");
      return false;
    }
    return true;
  }

  // All the elements are checked before `out` is written, so a refused value leaves it as it was.
  // [3, 4] gives (3, 4, 0).
  static bool ReadVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& v : j)
      if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return true;
  }

  void Problem(const std::string& file, const std::string& object, const std::string& message) {
    problems_.push_back(file + ": object '" + object + "': " + message);
  }

  // Lays an object's own keys over `p`. For a template instance `p` is already the template's
  // copy, so a key left out keeps the template's value.
  void ParseHeader(const json& j, const std::string& file, ObjectProto& p, bool fromTemplate) {
    // The name is read first so that the messages below carry it. On a const json, operator[] with
    // a missing key is undefined, so each key is asked for with contains() before it is read.
    if (j.contains("name")) {
      if (j["name"].is_string()) p.name = j["name"].get<std::string>();
      else Problem(file, p.name, "'name' must be a text");
    }
    if (j.contains("tag")) {
      if (j["tag"].is_string()) p.tag = j["tag"].get<std::string>();
      else Problem(file, p.name, "'tag' must be a text");
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) p.active = j["active"].get<bool>();
      else Problem(file, p.name, "'active' must be true or false");
    }
    if (j.contains("position") && !ReadVec3(j["position"], p.position))
      Problem(file, p.name, "'position' must be [x, y] or [x, y, z]");
    if (j.contains("scale") && !ReadVec3(j["scale"], p.scale))
      Problem(file, p.name, "'scale' must be [x, y] or [x, y, z]");
    if (!fromTemplate && !j.contains("scale")) p.scale = {1, 1, 1};
    // ReadVec3 fills a missing z with 0, which suits a position but would flatten a scale: [2, 2]
    // must end as (2, 2, 1).
    if (j.contains("scale") && j["scale"].is_array() && j["scale"].size() == 2) p.scale.z = 1;
  }

  void ParseFields(const json& j, const std::string& file, const ObjectProto& p, ComponentProto& comp,
                   int scopeOut) {
    for (auto& [key, value] : j.items()) {
      if (key == "type") continue;
      const FieldInfo* field = comp.type->FindField(key);
      if (!field) {
        Problem(file, p.name, comp.type->name + ": unknown field '" + key + "'");
        continue;
      }
      // Must come before the value is copied below, as the copy recurses to the value's full
      // depth.
      if (DeeperThan(value, kMaxValueDepth)) {
        Problem(file, p.name, comp.type->name + "." + key + ": value nested deeper than " +
                                  std::to_string(kMaxValueDepth) + " levels");
        continue;
      }
      // The value is shared and constant, so copying a template's tree for an instance copies a
      // pointer, not the JSON. scopeOut is kept with it for the scope lookup when it is checked.
      comp.fields.push_back({field, std::make_shared<const json>(value), scopeOut});
    }
  }

  // `made` counts the objects of the instantiation being parsed; a template instance that would
  // take it past kMaxObjects is refused before it is copied, and the rest of the tree with it.
  ObjectProto ParseObject(const json& j, const std::string& file, int depth, size_t& made) {
    ObjectProto p;
    p.file = FileName(file);
    p.name = "Object";
    if (made > kMaxObjects) return p;
    if (!j.is_object()) {
      Problem(file, p.name, "an object must be a JSON object");
      return p;
    }
    if (depth > kMaxNesting) {
      Problem(file, p.name, "objects nested too deeply");
      return p;
    }
    static const std::set<std::string> kObjectKeys = {"name", "tag", "active", "position", "scale",
                                                      "components", "children", "template", "set"};
    for (auto& [key, value] : j.items())
      if (!kObjectKeys.count(key)) Problem(file, NameOf(j, "Object"), "unknown key '" + key + "'");

    if (j.contains("template")) {
      std::string name = j["template"].is_string() ? j["template"].get<std::string>() : "";
      // Builds the template now if its turn has not come yet, so a template being parsed can set
      // off the parsing of another.
      const ObjectProto* t = BuildTemplate(name);
      if (!t) {
        Problem(file, NameOf(j, name), "unknown template '" + name + "'");
        return p;
      }
      const size_t size = TemplateSize(name, *t);
      // Checked before the copy, with the template's full size. With 49,990 objects made and a
      // template of 20, the sum of 50,010 is refused without copying anything.
      if (made + size > kMaxObjects) {
        Problem(file, NameOf(j, name), "instances of template '" + name + "' would make more than " +
                                                 std::to_string(kMaxObjects) + " objects");
        // Puts the counter past the cap on purpose: each later ParseObject call that shares it
        // returns at once, so one refusal is not followed by another for each remaining instance.
        made = kMaxObjects + 1;
        return p;
      }
      // loaded_ holds finished trees only, so the current tree's `made` is added. With 80,000
      // loaded, 15,000 made and a template of 6,000, the sum of 101,000 is refused.
      if (loaded_ + made + size > kMaxObjectsInAll) {
        Problem(file, NameOf(j, name), "instances of template '" + name + "' would take the content past " +
                                                 std::to_string(kMaxObjectsInAll) + " objects in all");
        made = kMaxObjects + 1;
        return p;
      }
      made += size;
      // Copies the whole tree, its file name included, so `p` now names the template's file.
      // Messages from here on still use the `file` argument, which is the one being parsed.
      p = *t;
      // Marks the copy as the root of a scope of its own. The instance's 'set' values are written
      // outside that scope, hence scopeOut 1 below.
      p.scopeRoot = true;
      ParseHeader(j, file, p, true);
      if (j.contains("components") || j.contains("children"))
        Problem(file, p.name, "a template instance takes 'set', not 'components' or 'children'");
      if (j.contains("set")) ApplySet(j["set"], file, p, 1);
      return p;
    }
    ++made;
    ParseHeader(j, file, p, false);
    if (j.contains("components")) {
      if (!j["components"].is_array()) Problem(file, p.name, "'components' must be a list");
      else
        for (auto& c : j["components"]) {
          if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Problem(file, p.name, "a component needs a \"type\"");
            continue;
          }
          std::string type = c["type"].get<std::string>();
          ComponentProto comp;
          comp.type = TypeRegistry::Instance().Find(type);
          if (!comp.type) {
            Problem(file, p.name, "unknown component type '" + type + "'");
            continue;
          }
          // Written in the same file as the object, so its names belong to the object's own scope:
          // scopeOut 0.
          ParseFields(c, file, p, comp, 0);
          p.components.push_back(std::move(comp));
        }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) Problem(file, p.name, "'children' must be a list");
      else
        for (auto& c : j["children"]) p.children.push_back(ParseObject(c, file, depth + 1, made));
    }
    return p;
  }

  // {"Type": {"field": value}} applied to the components of `p` itself.
  void ApplySet(const json& set, const std::string& file, ObjectProto& p, int scopeOut) {
    if (!set.is_object()) return Problem(file, p.name, "'set' must map component types to fields");
    for (auto& [type, fields] : set.items()) {
      // The loop does not stop at a match, so with two components of one type the last one is set.
      ComponentProto* target = nullptr;
      for (auto& c : p.components)
        if (c.type->name == type) target = &c;
      if (!target) {
        Problem(file, p.name, "has no component '" + type + "' to set");
        continue;
      }
      if (!fields.is_object()) {
        Problem(file, p.name, type + ": fields must be an object");
        continue;
      }
      // Parsed into a component of its own, then appended after the settings already there, not
      // merged with them. A template's speed 3 and an instance's speed 5 both stay in the list, in
      // that order, and both are checked.
      ComponentProto extra{target->type, {}};
      ParseFields(fields, file, p, extra, scopeOut);  // passes over "type"
      for (auto& f : extra.fields) target->fields.push_back(std::move(f));
    }
  }

  // Searches depth first, each object before its children, into template instances too; of several
  // objects with one name the first is returned. The pointer holds only while the lists are left
  // unchanged.
  static ObjectProto* FindByName(std::vector<ObjectProto>& objects, const std::string& name) {
    for (auto& o : objects) {
      if (o.name == name) return &o;
      if (auto* c = FindByName(o.children, name)) return c;
    }
    return nullptr;
  }

  void LoadScenes(const fs::path& dir) {
    json index;
    fs::path indexPath = dir / "index.json";
    if (!ParseFile(indexPath, index)) return;
    if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array())
      return problems_.push_back(indexPath.string() + ": needs a \"scenes\" list");
    // Base names mapped to files. An entry whose file is not a text is left out, and shows up as
    // an unknown base when a scene asks for it.
    std::map<std::string, std::string> bases;
    if (index.contains("bases") && index["bases"].is_object())
      for (auto& [name, file] : index["bases"].items())
        if (file.is_string()) bases[name] = file.get<std::string>();
    struct ParsedBase {
      std::vector<ObjectProto> objects;
      size_t made = 0;  // objects in all, instances' included
    };
    // Keyed by file and not by base name, so two names for one file share a single parse.
    std::map<std::string, ParsedBase> baseObjects;  // by file
    std::set<std::string> names;
    int i = 0;
    for (auto& entry : index["scenes"]) {
      if (!entry.is_object() || !HasText(entry, "name") || !HasText(entry, "file")) {
        problems_.push_back(indexPath.string() + ": scene entry " + std::to_string(i) + " needs \"name\" and \"file\"");
        ++i;
        continue;
      }
      auto scene = std::make_unique<SceneProto>();
      scene->name = entry["name"].get<std::string>();
      // The number is used up even when the entry is refused further on. Any refusal makes Load
      // throw, so in a library that loads, index matches the position in scenes_ that SceneAt
      // uses.
      scene->index = i++;
      if (!names.insert(scene->name).second) problems_.push_back(indexPath.string() + ": scene '" + scene->name + "' listed twice");
      if (!SafeFileName(entry["file"].get<std::string>())) {
        problems_.push_back(indexPath.string() + ": scene '" + scene->name + "': file must be a plain name in scenes/");
        continue;
      }
      fs::path file = dir / entry["file"].get<std::string>();
      scene->file = file.string();
      json doc;
      if (!ParseFile(file, doc)) continue;
      if (!doc.is_object()) {
        problems_.push_back(scene->file + ": a scene must be a JSON object");
        continue;
      }
      CheckKeys(doc, scene->file, {"base", "objects", "overrides"});
      if (doc.contains("objects") && !doc["objects"].is_array())
        problems_.push_back(scene->file + ": 'objects' must be a list");
      size_t made = 0;  // the scene's objects, its bases' included
      // "base": one name or a list; base objects come first, in the order the list gives.
      if (doc.contains("base")) {
        std::vector<const json*> baseNames;  // not copies: a copy of a deep value recurses
        if (doc["base"].is_array())
          for (auto& b : doc["base"]) baseNames.push_back(&b);
        else
          baseNames.push_back(&doc["base"]);
        for (const json* nameJson : baseNames) {
          std::string base = nameJson->is_string() ? nameJson->get<std::string>() : "";
          auto b = bases.find(base);
          if (b == bases.end() || !SafeFileName(b->second)) {
            problems_.push_back(scene->file + ": unknown base '" + base + "'");
            continue;
          }
          // Bases are shared by many scenes: each file is read and parsed once, then copied.
          auto parsed = baseObjects.find(b->second);
          if (parsed == baseObjects.end()) {
            // Stored below even when the file is bad or has no list: its problem is then reported
            // once, and later scenes that name it find an empty base.
            ParsedBase pb;
            json baseDoc;
            const std::string baseFile = (dir / b->second).string();
            if (ParseFile(dir / b->second, baseDoc)) {
              if (baseDoc.is_object()) CheckKeys(baseDoc, baseFile, {"objects"});
              if (!baseDoc.contains("objects") || !baseDoc["objects"].is_array())
                problems_.push_back(baseFile + ": a base needs an \"objects\" list");
              else
                for (auto& o : baseDoc["objects"]) pb.objects.push_back(ParseObject(o, baseFile, 0, pb.made));
            }
            // The parsed base counts by itself, and the copies count again with each scene. A base
            // of 100 objects used by three scenes adds 100 + 3 × 100 = 400.
            loaded_ += CountObjects(pb.objects);
            parsed = baseObjects.emplace(b->second, std::move(pb)).first;
          }
          // Both limits are tested before the base's objects are copied. A refusal puts `made`
          // past the cap, so the scene's own objects are not built either.
          if (made + parsed->second.made > kMaxObjects) {
            problems_.push_back(scene->file + ": base '" + base + "' would make more than " + std::to_string(kMaxObjects) +
                                " objects");
            made = kMaxObjects + 1;
            continue;
          }
          if (loaded_ + made + parsed->second.made > kMaxObjectsInAll) {
            problems_.push_back(scene->file + ": base '" + base + "' would take the content past " +
                                std::to_string(kMaxObjectsInAll) + " objects in all");
            made = kMaxObjects + 1;
            continue;
          }
          made += parsed->second.made;
          // Copied rather than shared, because the overrides below change objects of this scene
          // alone.
          scene->objects.insert(scene->objects.end(), parsed->second.objects.begin(), parsed->second.objects.end());
        }
      }
      if (doc.contains("objects") && doc["objects"].is_array())
        for (auto& o : doc["objects"]) scene->objects.push_back(ParseObject(o, scene->file, 0, made));
      // Overrides come after the bases and the scene's own objects are all in place, so they can
      // reach either, at any depth.
      if (doc.contains("overrides")) {
        auto& ov = doc["overrides"];
        if (!ov.is_object()) problems_.push_back(scene->file + ": 'overrides' must be an object");
        else
          for (auto& [objectName, set] : ov.items()) {
            ObjectProto* target = FindByName(scene->objects, objectName);
            if (!target) {
              problems_.push_back(scene->file + ": override of unknown object '" + objectName + "'");
              continue;
            }
            // An override on a template instance's root is written from outside the instance's
            // scope, like its 'set', so it gets 1. For another object the value belongs to the
            // scope the object stands in, so it gets 0.
            ApplySet(set, scene->file, *target, target->scopeRoot ? 1 : 0);
          }
      }
      loaded_ += CountObjects(scene->objects);
      lib_.scenes_.push_back(std::move(scene));
    }
  }

  // One shared copy of each file's name for all the objects read from it.
  std::shared_ptr<const std::string> FileName(const std::string& file) {
    auto it = fileNames_.find(file);
    if (it == fileNames_.end()) it = fileNames_.emplace(file, std::make_shared<const std::string>(file)).first;
    return it->second;
  }

  // Without a slash or a leading dot, the name cannot lead out of the scenes folder:
  // "level-1.json" passes, "../a.json" and "sub/a.json" do not.
  static bool SafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (char c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
  }

  ContentLibrary& lib_;
  std::map<std::string, Raw, std::less<>> rawTemplates_;
  std::map<std::string, Raw, std::less<>> rawResources_;
  std::set<std::string> building_;
  std::map<std::string, size_t> templateSizes_;
  size_t loaded_ = 0;  // objects held by the finished instantiations, towards kMaxObjectsInAll
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> fileNames_;
};

std::unique_ptr<ContentLibrary> ContentLibrary::Load(const std::string& root) {
  auto lib = std::unique_ptr<ContentLibrary>(new ContentLibrary());
  lib->root_ = root;
  Loader loader(*lib);
  loader.Run();
  // The partly filled library is freed as the exception leaves, so none is handed out with
  // problems in it.
  if (!loader.problems_.empty()) throw ContentError(loader.problems_);
  return lib;
}

const SceneProto* ContentLibrary::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name == name) return s.get();
  return nullptr;
}

// Null for an index out of range, negative ones included.
const SceneProto* ContentLibrary::SceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return scenes_[static_cast<size_t>(index)].get();
}

const ObjectProto* ContentLibrary::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

const ObjectProto* ContentLibrary::FindResource(std::string_view name) const {
  auto it = resources_.find(name);
  return it == resources_.end() ? nullptr : it->second.get();
}

std::vector<const ObjectProto*> ContentLibrary::resources() const {
  std::vector<const ObjectProto*> out;
  out.reserve(resources_.size());
  for (const auto& [name, proto] : resources_) out.push_back(proto.get());
  return out;
}

// The key is joined just as LoadDocuments joined it, folder and name without ".json". Null when
// there is none; otherwise the pointer leads into the library and must not outlive it.
const json* ContentLibrary::FindDocument(std::string_view folder, std::string_view name) const {
  auto it = documents_.find(std::string(folder) + "/" + std::string(name));
  return it == documents_.end() ? nullptr : &it->second;
}

bool ContentLibrary::Waiting(std::string_view kind, std::string_view name) const {
  // The test for an empty set spares building the key once nothing is outstanding.
  return !waitingKeys_.empty() && waitingKeys_.count(std::string(kind) + "/" + std::string(name)) > 0;
}

// Writes the files of one pack to disk. False means the pack could not be read; the waiting lists
// are then untouched, so another pack can still be given. True means the pack was dealt with,
// though single files may have failed, so `problems` must be looked at as well.
bool ContentLibrary::Receive(std::string_view pack, std::vector<std::string>& problems) {
  std::vector<ContentPack::File> files;
  std::string error;
  if (!ContentPack::Read(pack, files, error)) {
    problems.push_back(error);
    return false;
  }
  std::set<std::string> written;
  for (const ContentPack::File& f : files) {
    // Only files announced in later.json are written, so a pack cannot add or replace others.
    if (!waiting_.count(f.path)) {
      problems.push_back(f.path + ": not a file the content waits for");
      continue;
    }
    const std::string to = root_ + "/" + f.path;
    // The path is checked (ContentPack): each of its folders below the root, made if missing.
    for (size_t slash = to.find('/', root_.size() + 1); slash != std::string::npos; slash = to.find('/', slash + 1))
      ::mkdir(to.substr(0, slash).c_str(), 0755);
    if (!WriteFile(to, f.bytes)) problems.push_back(to + ": cannot be written (" + std::strerror(errno) + ")");
    else written.insert(f.path);
  }
  // `written` holds only files stored in full, so one that could not be written is listed here as
  // well.
  for (const auto& [path, key] : waiting_)
    if (!written.count(path)) problems.push_back(path + ": did not arrive");
  // Cleared even if some files are missing: the waiting ends with the first readable pack, and
  // Waiting answers false from then on.
  waiting_.clear();
  waitingKeys_.clear();
  return true;
}

// True also for a file from later.json that is not on disk yet; ask Waiting before opening it.
bool ContentLibrary::HasAsset(std::string_view kind, std::string_view name) const {
  return assets_.count(std::string(kind) + "/" + std::string(name)) > 0;
}

// An empty string means no such asset. For one still waiting it is the path where the file will be
// written.
std::string ContentLibrary::AssetPath(std::string_view kind, std::string_view name) const {
  auto it = assets_.find(std::string(kind) + "/" + std::string(name));
  return it == assets_.end() ? std::string() : it->second;
}

std::vector<std::string> ContentLibrary::AssetNames(std::string_view kind) const {
  std::vector<std::string> out;
  // The slash is part of the prefix, so kind "pn" does not match "png/hero". For kind "png" that
  // key gives the name "hero".
  std::string prefix = std::string(kind) + "/";
  for (auto& [key, path] : assets_)
    if (key.rfind(prefix, 0) == 0) out.push_back(key.substr(prefix.size()));
  return out;
}

}  // namespace sky
