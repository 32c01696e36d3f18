// SdlTextureCache: the pictures of the content library as renderer textures, decoded from PNG
// on first use and kept until the renderer goes. A picture that is missing or cannot be decoded
// is logged once and drawn as a flat rectangle of its tint; one still to arrive is not drawn.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>

namespace sky {

class ContentLibrary;
class Log;
class PicturePreloader;

class SdlTextureCache {
 public:
  SdlTextureCache(SDL_Renderer* renderer, const ContentLibrary& content, Log& log)
      : renderer_(renderer), content_(content), log_(log) {}
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // Null when the picture cannot be had.
  SDL_Texture* Get(std::string_view name);
  // Whether the picture's file is still to arrive (then it is not drawn at all).
  bool Arriving(std::string_view name) const;
  // Pictures decoded ahead on a worker are taken from there (it must outlive the cache).
  void UsePreloaded(PicturePreloader* preloaded) { preloaded_ = preloaded; }

  // Reads a PNG file into an RGBA texture; fills `error` (naming the file) and returns null on
  // failure.
  static SDL_Texture* FromPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

 private:
  SDL_Renderer* renderer_;
  const ContentLibrary& content_;
  Log& log_;
  PicturePreloader* preloaded_ = nullptr;
  std::map<std::string, SDL_Texture*, std::less<>> textures_;  // null: known to be missing
};

}  // namespace sky
