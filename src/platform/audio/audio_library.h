// AudioLibrary: the sounds of the content library, decoded on first use and kept for the life
// of the audio system, one copy per file. A missing or damaged sound is logged once and plays
// as silence. A sound still to arrive plays as silence too, from a stand-in that is not kept:
// once it has arrived, Get reads the file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace sky {

class ContentLibrary;
class Log;
class SoundPreloader;

class AudioLibrary {
 public:
  AudioLibrary(const ContentLibrary& content, Log& log) : content_(content), log_(log) {}
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

  // The clip of a sound asset by its name; the reference stays valid while the library lives.
  const AudioClip& Get(std::string_view name);
  size_t loadedCount() const { return byPath_.size(); }
  // Whether `clip` is the stand-in of a sound that was still to arrive when it was asked for.
  bool IsStandIn(const AudioClip* clip) const;
  // Sounds decoded ahead are taken from `preloaded` (which must outlive this library) instead of
  // being read again.
  void UsePreloaded(SoundPreloader* preloaded) { preloaded_ = preloaded; }

 private:
  const ContentLibrary& content_;
  Log& log_;
  SoundPreloader* preloaded_ = nullptr;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> byPath_;
  std::map<std::string, const AudioClip*, std::less<>> byName_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> missing_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> standIns_;
};

}  // namespace sky
