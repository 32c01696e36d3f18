/*
 * Turns picture names into renderer textures. A first request takes pixels decoded ahead or reads
 * the file, repacks them if every pixel is opaque and a format was chosen, then uploads them.
 * Results stay in one map, failures included, so later requests for a name neither decode nor log
 * again.
 */
#include "platform/backend/sdl/sdl_texture_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/content/content_library.h"
#include "platform/render/picture_file.h"
#include "platform/render/picture_preloader.h"
#include "platform/services/log.h"

namespace sky {

// The map alone owns the textures; opaque_ repeats some of its pointers. SDL destroys a renderer's
// textures along with it, so the cache must go first.
SdlTextureCache::~SdlTextureCache() {
  for (auto& [name, tex] : textures_) {
    if (tex) SDL_DestroyTexture(tex);
  }
}

namespace {

SDL_Texture* Upload(SDL_Renderer* renderer, const PictureFile::Pixels& px, Uint32 format, const std::string& path,
                    std::string& error) {
  SDL_Texture* tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
  if (!tex) {
    error = "picture " + path + ": " + SDL_GetError();
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, px.rgba.get(), px.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

// Alpha is every fourth byte: a 2 × 1 picture has 8 bytes, and those at 3 and 7 are checked. The
// first see-through pixel ends the scan.
bool AllOpaque(const PictureFile::Pixels& px) {
  const unsigned char* p = px.rgba.get();
  const size_t bytes = static_cast<size_t>(px.width) * px.height * 4;
  for (size_t i = 3; i < bytes; i += 4)
    if (p[i] != 255) return false;
  return true;
}

// Rewrites opaque RGBA pixels, in place, as `format` (four bytes a pixel, eight bits a channel).
bool Repack(PictureFile::Pixels& px, Uint32 format) {
  SDL_PixelFormat* f = SDL_AllocFormat(format);
  if (!f) return false;
  // Zero loss means the format keeps all eight bits of a channel, so packing needs shifts only.
  const bool fits = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift;
  const Uint32 a = f->Amask;
  SDL_FreeFormat(f);
  if (!fits) return false;
  unsigned char* p = px.rgba.get();
  const size_t bytes = static_cast<size_t>(px.width) * px.height * 4;
  for (size_t i = 0; i < bytes; i += 4) {
    // With shifts 16, 8, 0 and alpha mask 0xFF000000, bytes 10 20 30 FF (hex) become 0xFF102030.
    // Packed SDL formats are defined on the native 32-bit value, so it is copied out whole.
    const Uint32 v = Uint32{p[i]} << rs | Uint32{p[i + 1]} << gs | Uint32{p[i + 2]} << bs | a;
    std::memcpy(p + i, &v, 4);
  }
  return true;
}

}  // namespace

SDL_Texture* SdlTextureCache::FromPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  PictureFile::Pixels px;
  if (!PictureFile::ReadForDrawing(path, px, error)) return nullptr;
  return Upload(renderer, px, SDL_PIXELFORMAT_RGBA32, path, error);
}

void SdlTextureCache::KeepOpaqueIn(Uint32 format) {
  opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  SDL_RendererInfo info{};
  if (SDL_BYTESPERPIXEL(format) != 4 || SDL_GetRendererInfo(renderer_, &info) != 0) return;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == format) opaqueFormat_ = format;
}

SDL_Texture* SdlTextureCache::Store(PictureFile::Pixels& px, const std::string& path, std::string& error) {
  // Repack must come last, as it overwrites the pixels. When it refuses, they are untouched and
  // still go up as RGBA32.
  const bool opaque = opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN && AllOpaque(px) && Repack(px, opaqueFormat_);
  SDL_Texture* tex = Upload(renderer_, px, opaque ? opaqueFormat_ : Uint32{SDL_PIXELFORMAT_RGBA32}, path, error);
  if (tex && opaque) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    opaque_.push_back(tex);
  }
  return tex;
}

bool SdlTextureCache::Opaque(const SDL_Texture* texture) const {
  return std::find(opaque_.begin(), opaque_.end(), texture) != opaque_.end();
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
    // Once Take returns true its answer is final: null pixels count as a failure, without a second
    // try from the file.
    const bool read = preloaded_ && preloaded_->Take(name, px, error) ? px.rgba != nullptr
                                                                       : PictureFile::ReadForDrawing(path, px, error);
    tex = read ? Store(px, path, error) : nullptr;
    if (!tex) log_.Problem("Cannot load picture " + std::string(name) + ": " + error);
  }
  // Null is stored too. A picture still arriving returned earlier without an entry, so a later
  // call can load it.
  textures_.emplace(std::string(name), tex);
  return tex;
}

}  // namespace sky
