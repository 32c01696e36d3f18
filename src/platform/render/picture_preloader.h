// PicturePreloader: the pictures a scene names, decoded (with their edges bled) on a worker
// thread ahead of need, so the first screen's PNG decoding overlaps the graphics driver's
// start instead of following it. Pictures it was not given are decoded by whoever needs them.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/render/picture_file.h"

namespace sky {

class ContentLibrary;
struct SceneProto;

class PicturePreloader {
 public:
  // Decoded pictures not yet taken stay under this much memory: the worker waits beyond it, so
  // decoding ahead never doubles the memory the pictures need.
  static constexpr size_t kMaxAheadBytes = size_t{4} << 20;

  PicturePreloader() = default;
  ~PicturePreloader();
  PicturePreloader(const PicturePreloader&) = delete;
  PicturePreloader& operator=(const PicturePreloader&) = delete;

  // The pictures `scene` names in the fields of its active objects (any text naming a PNG
  // asset), in the order met.
  static std::vector<std::string> NamesIn(const SceneProto& scene, const ContentLibrary& content);

  // Makes the worker thread now, idle until Start gives it work: a thread made while the
  // graphics driver loads its libraries waits milliseconds for the process's memory map. Called
  // before the thread that calls Start is made.
  void Open();

  // Starts decoding (on the thread Open made, or a new one); `content` must outlive this object.
  // Only the first call with names counts.
  void Start(const ContentLibrary& content, std::vector<std::string> names);

  // Hands over `name` once decoded (waiting for it while the worker can still reach it): true
  // with the pixels, or true with an empty result and `error` when it failed. False when it was
  // never asked for, was taken already, or is left to the caller.
  bool Take(std::string_view name, PictureFile::Pixels& out, std::string& error);

  // Stops decoding and lets go of what was decoded and not taken: once the first frame is
  // shown, pictures held for a later screen would cost their memory twice over the session
  // (here and as a texture). Those are decoded by whoever needs them then. Take hands over
  // nothing after this.
  void Finish();

 private:
  struct Entry {
    bool done = false;
    PictureFile::Pixels pixels;
    std::string error;
  };
  void Work(const ContentLibrary& content, std::vector<std::string> names);

  std::mutex mutex_;
  std::condition_variable decoded_, taken_, given_;
  std::map<std::string, Entry, std::less<>> entries_;
  size_t ahead_ = 0;  // bytes decoded and not taken
  bool stop_ = false, started_ = false;
  // The work handed to a thread Open made.
  const ContentLibrary* content_ = nullptr;
  std::vector<std::string> names_;
  std::thread worker_;
};

}  // namespace sky
