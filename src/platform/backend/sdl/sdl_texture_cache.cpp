#include "platform/backend/sdl/sdl_texture_cache.h"

#include "platform/content/content_library.h"
#include "platform/render/picture_file.h"
#include "platform/render/picture_preloader.h"
#include "platform/services/log.h"

namespace sky {

SdlTextureCache::~SdlTextureCache() {
  for (auto& [name, tex] : textures_) {
    if (tex) SDL_DestroyTexture(tex);
  }
}

namespace {

SDL_Texture* Upload(SDL_Renderer* renderer, const PictureFile::Pixels& px, const std::string& path, std::string& error) {
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
  if (!tex) {
    error = "picture " + path + ": " + SDL_GetError();
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, px.rgba.get(), px.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

}  // namespace

SDL_Texture* SdlTextureCache::FromPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  PictureFile::Pixels px;
  if (!PictureFile::Read(path, px, error)) return nullptr;
  PictureFile::BleedEdges(px);
  return Upload(renderer, px, path, error);
}

bool SdlTextureCache::Arriving(std::string_view name) const { return content_.Waiting("png", name); }

SDL_Texture* SdlTextureCache::Get(std::string_view name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  // Not drawn until its file arrives, and then read as any other.
  if (Arriving(name)) return nullptr;
  SDL_Texture* tex = nullptr;
  std::string path = content_.AssetPath("png", name);
  if (path.empty()) {
    log_.Problem("Missing picture: " + std::string(name));
  } else {
    std::string error;
    PictureFile::Pixels px;
    if (preloaded_ && preloaded_->Take(name, px, error)) tex = px.rgba ? Upload(renderer_, px, path, error) : nullptr;
    else tex = FromPng(renderer_, path, error);
    if (!tex) log_.Problem("Cannot load picture " + std::string(name) + ": " + error);
  }
  textures_.emplace(std::string(name), tex);
  return tex;
}

}  // namespace sky
