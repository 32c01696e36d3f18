#include "platform/render/picture_preloader.h"

#include <set>

#include "platform/content/content_library.h"
#include "platform/content/prototype.h"

namespace sky {

namespace {

void Collect(const nlohmann::json& value, const ContentLibrary& content, std::set<std::string>& seen,
             std::vector<std::string>& out) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (!seen.count(s) && !content.AssetPath("png", s).empty()) {
      seen.insert(s);
      out.push_back(s);
    }
  } else if (value.is_structured()) {
    for (const auto& v : value) Collect(v, content, seen, out);
  }
}

}  // namespace

PicturePreloader::~PicturePreloader() {
  Finish();
  if (worker_.joinable()) worker_.join();
}

void PicturePreloader::Finish() {
  // Not joined here: the worker may be amid a large picture, which the frame must not wait
  // for. It drops that one when done and stops.
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    entries_.clear();
    ahead_ = 0;
  }
  taken_.notify_all();
  decoded_.notify_all();
  given_.notify_all();
}

std::vector<std::string> PicturePreloader::NamesIn(const SceneProto& scene, const ContentLibrary& content) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  // A hidden object (a closed panel) is not on the first screen: decoding its pictures ahead
  // would only hold them in memory beside the first screen's textures.
  for (const ObjectProto& o : scene.objects)
    ForEachShownComponent(o, [&](const ComponentProto& c) {
      for (const FieldSetting& f : c.fields)
        if (f.value) Collect(*f.value, content, seen, out);
    });
  return out;
}

void PicturePreloader::Open() {
  if (worker_.joinable()) return;
  worker_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    given_.wait(lock, [&] { return stop_ || content_; });
    if (stop_) return;
    const ContentLibrary& content = *content_;
    std::vector<std::string> names = std::move(names_);
    lock.unlock();
    Work(content, std::move(names));
  });
}

void PicturePreloader::Start(const ContentLibrary& content, std::vector<std::string> names) {
  if (names.empty()) return;
  std::unique_lock lock(mutex_);
  if (stop_ || started_) return;
  started_ = true;
  for (const std::string& n : names) entries_.try_emplace(n);
  if (worker_.joinable()) {
    content_ = &content;
    names_ = std::move(names);
    lock.unlock();
    given_.notify_all();
    return;
  }
  lock.unlock();
  worker_ = std::thread([this, &content, names = std::move(names)]() mutable { Work(content, std::move(names)); });
}

void PicturePreloader::Work(const ContentLibrary& content, std::vector<std::string> names) {
  for (const std::string& name : names) {
    {
      std::unique_lock lock(mutex_);
      taken_.wait(lock, [&] { return stop_ || ahead_ < kMaxAheadBytes; });
      if (stop_) break;
      auto it = entries_.find(name);
      if (it == entries_.end() || it->second.done) continue;  // taken (and decoded) already
    }
    Entry e;
    PictureFile::ReadForDrawing(content.AssetPath("png", name), e.pixels, e.error);
    e.done = true;
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it != entries_.end()) {
      if (e.pixels.rgba) ahead_ += static_cast<size_t>(e.pixels.width) * e.pixels.height * 4;
      it->second = std::move(e);
    }
    decoded_.notify_all();
  }
  // Whatever was not reached is decoded by its user.
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) it = it->second.done ? std::next(it) : entries_.erase(it);
  decoded_.notify_all();
}

bool PicturePreloader::Take(std::string_view name, PictureFile::Pixels& out, std::string& error) {
  std::unique_lock lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  // A picture the worker has not reached while it waits for room is never coming: the caller
  // decodes it (the worker skips it then).
  decoded_.wait(lock, [&] {
    it = entries_.find(name);
    return it == entries_.end() || it->second.done || ahead_ >= kMaxAheadBytes;
  });
  if (it == entries_.end()) return false;
  if (!it->second.done) {
    entries_.erase(it);
    return false;
  }
  out = std::move(it->second.pixels);
  error = std::move(it->second.error);
  entries_.erase(it);
  if (out.rgba) ahead_ -= static_cast<size_t>(out.width) * out.height * 4;
  taken_.notify_all();
  return true;
}

}  // namespace sky
