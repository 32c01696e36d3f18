// ContentLibrary: everything under content/, loaded and checked once at start-up.
//
//   scenes/index.json   the scene catalog: {"scenes": [{"name", "file"}…], "bases": {name: file}}
//   scenes/*.json       {"base": name or [names]?, "overrides": {object: {Type: {field: v}}}, "objects": […]}
//   templates/*.json    one object each, named by the file's stem
//   resources/*.json    the same, for objects created by name at run time
//   animations/*.json   documents read by the animation module
//   assets/**           pictures (.png), sounds (.wav), fonts (.ttf), named by their stem
//   settings.json       project settings (physics, adverts, …)
//   later.json          {"files": ["assets/…"…]}: assets that arrive after start-up (the web
//                       page's second download), known from the start but read once received
//
// An object: {"name", "tag", "active", "position", "scale", "components": [{"type", fields…}],
// "children": […]} or {"template": name, "name"?, "position"?, "set": {Type: {field: v}}}.
// Problems are gathered and reported together, each naming the file, the object and the field.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/prototype.h"

namespace sky {

class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::vector<std::string>& problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

class ContentLibrary {
 public:
  // Throws ContentError listing every problem found.
  static std::unique_ptr<ContentLibrary> Load(const std::string& root);

  const std::string& root() const { return root_; }
  const SceneProto* FindScene(std::string_view name) const;
  const SceneProto* SceneAt(int index) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  const std::vector<std::unique_ptr<SceneProto>>& scenes() const { return scenes_; }

  const ObjectProto* FindTemplate(std::string_view name) const;
  const ObjectProto* FindResource(std::string_view name) const;
  std::vector<const ObjectProto*> resources() const;
  // A JSON document of a folder such as "animations", by its stem.
  const nlohmann::json* FindDocument(std::string_view folder, std::string_view name) const;
  // Assets by kind ("png", "wav", "ttf") and stem; the path is only ever taken from this index.
  bool HasAsset(std::string_view kind, std::string_view name) const;
  std::string AssetPath(std::string_view kind, std::string_view name) const;
  std::vector<std::string> AssetNames(std::string_view kind) const;
  const nlohmann::json& settings() const { return settings_; }

  // An asset of later.json not received yet: it is known (content naming it loads), but its
  // file is not there to read.
  bool Waiting(std::string_view kind, std::string_view name) const;
  // Nothing is waiting any more.
  bool complete() const { return waiting_.empty(); }
  // Writes the waiting files of a ContentPack into the content folder, and from then on nothing
  // waits: a file the pack lacks or that cannot be written is a missing asset, named in
  // `problems`. False when the pack is damaged, and then nothing changes.
  bool Receive(std::string_view pack, std::vector<std::string>& problems);

 private:
  class Loader;
  std::string root_;
  std::vector<std::unique_ptr<SceneProto>> scenes_;
  std::map<std::string, std::unique_ptr<ObjectProto>, std::less<>> templates_;
  std::map<std::string, std::unique_ptr<ObjectProto>, std::less<>> resources_;
  std::map<std::string, nlohmann::json, std::less<>> documents_;  // "folder/name"
  std::map<std::string, std::string, std::less<>> assets_;        // "kind/name" → path
  nlohmann::json settings_ = nlohmann::json::object();
  std::map<std::string, std::string, std::less<>> waiting_;  // later.json path → "kind/name"
  std::set<std::string, std::less<>> waitingKeys_;           // their "kind/name"
};

}  // namespace sky
