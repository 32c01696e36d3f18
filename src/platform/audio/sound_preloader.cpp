/*
 * Finds the sounds that will start by themselves, decodes them ahead of use and moves each clip
 * out to whoever takes it. NamesIn supplies the list for Decode, Take empties entries one by one,
 * and Finish drops the rest and closes the store for good. Decode may run on another thread than
 * Take and Finish, so entries_ and finished_ are touched under mutex_.
 */
#include "platform/audio/sound_preloader.h"

#include <set>

#include "platform/content/content_library.h"
#include "platform/content/prototype.h"
#include "platform/content/type_registry.h"

namespace sky {

namespace {

// Goes over the fields twice because playOnCreate may come after the clip. If it is set more than
// once, the last boolean counts.
void Collect(const ComponentProto& c, std::set<std::string>& seen, std::vector<std::string>& out) {
  bool onCreate = false;
  for (const FieldSetting& f : c.fields)
    if (f.field && f.field->name == "playOnCreate" && f.value && f.value->is_boolean()) onCreate = f.value->get<bool>();
  if (!onCreate) return;
  for (const FieldSetting& f : c.fields) {
    if (!f.field || f.field->kind != "clip" || !f.value || !f.value->is_string()) continue;
    const std::string& name = f.value->get_ref<const std::string&>();
    // The set weeds out repeats while the vector keeps the order in which names were met.
    if (!name.empty() && seen.insert(name).second) out.push_back(name);
  }
}

}  // namespace

std::vector<std::string> SoundPreloader::NamesIn(const SceneProto& scene, const ContentLibrary& content) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  // A hidden object plays nothing until shown.
  const auto collect = [&](const ComponentProto& c) { Collect(c, seen, out); };
  for (const ObjectProto& o : scene.objects) ForEachShownComponent(o, collect);
  for (const ObjectProto* r : content.resources()) ForEachShownComponent(*r, collect);
  return out;
}

void SoundPreloader::Decode(const ContentLibrary& content, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // What the library would not read now (a missing or still arriving sound) stays its to handle.
    if (content.Waiting("wav", name)) continue;
    std::string path = content.AssetPath("wav", name);
    if (path.empty()) continue;
    {
      std::lock_guard lock(mutex_);
      if (finished_) return;
      if (entries_.count(name)) continue;
    }
    Entry e;
    e.path = path;
    // Decoded with the mutex released, so Take and Finish need not wait for a whole file to be
    // read.
    e.clip = AudioClip::FromFile(name, path, &e.error);
    std::lock_guard lock(mutex_);
    // Finish may have run during the decoding; storing the clip then would keep memory that
    // nothing can take.
    if (finished_) return;
    entries_.emplace(name, std::move(e));
  }
}

bool SoundPreloader::Take(std::string_view name, const std::string& path, AudioClip& out, std::string& error) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  // A clip decoded from another path is refused and stays in entries_ until Finish.
  if (it == entries_.end() || it->second.path != path) return false;
  out = std::move(it->second.clip);
  error = std::move(it->second.error);
  entries_.erase(it);
  return true;
}

void SoundPreloader::Finish() {
  std::lock_guard lock(mutex_);
  // Set under the same lock as the clearing, so a Decode still under way cannot add an entry
  // afterwards.
  finished_ = true;
  entries_.clear();
}

}  // namespace sky
