// SoundPreloader: the sounds a start plays at once (the launch scene's music), decoded on the
// thread that reads the content while the graphics driver starts, instead of inside the first
// frame. The audio library takes them from here as it would read them; what the first frame
// did not take is let go of then, and a later screen reads its own sounds.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sky {

class ContentLibrary;
struct SceneProto;

class SoundPreloader {
 public:
  // The sounds that clip fields name in components set to play on creation, among `scene`'s
  // active objects and the content's resources (which a scene makes at its start), in the
  // order met, each once.
  static std::vector<std::string> NamesIn(const SceneProto& scene, const ContentLibrary& content);

  // Decodes `names` on the calling thread, as the audio library would read them.
  void Decode(const ContentLibrary& content, const std::vector<std::string>& names);

  // Hands over the clip decoded for `name` from `path`: true with the clip and the reading's
  // error (empty when it decoded); false when it was not decoded here, was taken already, came
  // from another file, or Finish has run.
  bool Take(std::string_view name, const std::string& path, AudioClip& out, std::string& error);

  // Lets go of every clip not taken; Take hands over nothing after this.
  void Finish();

 private:
  struct Entry {
    std::string path;
    AudioClip clip;
    std::string error;
  };
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  bool finished_ = false;
};

}  // namespace sky
