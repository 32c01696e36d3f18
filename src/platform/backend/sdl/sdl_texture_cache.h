// SdlTextureCache: the pictures of the content library as renderer textures, decoded from PNG
// on first use and kept until the renderer goes. A picture that is missing or cannot be decoded
// is logged once and drawn as a flat rectangle of its tint; one still to arrive is not drawn.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/picture_file.h"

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
  // Pictures without a see-through pixel are kept in `format`, the software renderer's output
  // format, and copied unblended when not faded: that renderer scales them straight into its
  // output then, not through a scratch surface of their drawn size (a window-sized backdrop:
  // 1.4 MB every frame). Drawn faded onto an output without alpha, SDL rounds their blend its own
  // way (a level or two off). Pictures loaded before keep their format; a format the renderer
  // does not take as it is changes nothing.
  void KeepOpaqueIn(Uint32 format);
  // Whether `texture` is one of those opaque pictures.
  bool Opaque(const SDL_Texture* texture) const;

  // Reads a PNG file into an RGBA texture; fills `error` (naming the file) and returns null on
  // failure.
  static SDL_Texture* FromPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

 private:
  SDL_Texture* Store(PictureFile::Pixels& px, const std::string& path, std::string& error);

  SDL_Renderer* renderer_;
  const ContentLibrary& content_;
  Log& log_;
  PicturePreloader* preloaded_ = nullptr;
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  std::map<std::string, SDL_Texture*, std::less<>> textures_;  // null: known to be missing
  std::vector<const SDL_Texture*> opaque_;
};

}  // namespace sky
