#include "platform/audio/audio_library.h"

#include "platform/audio/sound_preloader.h"

#include "platform/content/content_library.h"
#include "platform/services/log.h"

namespace sky {

const AudioClip& AudioLibrary::Get(std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
  std::string key(name);
  if (content_.Waiting("wav", name)) {
    // Returns without filling byName_, so the next Get asks the content library again instead of
    // keeping the silence.
    auto& slot = standIns_[key];
    if (!slot) slot = std::make_unique<AudioClip>(key);
    return *slot;
  }
  std::string path = content_.AssetPath("wav", name);
  const AudioClip* clip = nullptr;
  if (path.empty()) {
    log_.Write("no sound named '" + key + "'");
    auto& slot = missing_[key];
    slot = std::make_unique<AudioClip>(key);
    clip = slot.get();
  } else if (auto it = byPath_.find(path); it != byPath_.end()) {
    clip = it->second.get();
  } else {
    std::string error;
    auto loaded = std::make_unique<AudioClip>();
    // Both ways fill `error`, so a failure met while preloading is still reported here.
    if (!preloaded_ || !preloaded_->Take(key, path, *loaded, error)) *loaded = AudioClip::FromFile(key, path, &error);
    // A damaged file is a problem to hear of, as a damaged picture is; a missing name is not.
    if (!error.empty()) log_.Problem("sound '" + key + "' plays as silence: " + path + ": " + error);
    clip = loaded.get();
    byPath_.emplace(path, std::move(loaded));
  }
  byName_.emplace(key, clip);
  return *clip;
}

bool AudioLibrary::IsStandIn(const AudioClip* clip) const {
  for (const auto& [name, standIn] : standIns_)
    if (standIn.get() == clip) return true;
  return false;
}

}  // namespace sky
