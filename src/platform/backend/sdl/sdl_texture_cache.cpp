#include "platform/backend/sdl/sdl_texture_cache.h"

#include <stb_image.h>

#include <vector>

#include "platform/content/content_library.h"
#include "platform/services/log.h"

namespace sky {

namespace {

// Fully transparent pixels take the average colour of their visible neighbours, twice over,
// so filtered scaling blends edges towards the picture's own colours instead of black.
void BleedEdges(unsigned char* px, int w, int h) {
  std::vector<unsigned char> known(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < known.size(); ++i) known[i] = px[i * 4 + 3] != 0;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<unsigned char> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = static_cast<size_t>(ny) * w + nx;
            if (!known[j]) continue;
            r += px[j * 4], g += px[j * 4 + 1], b += px[j * 4 + 2], ++n;
          }
        }
        if (!n) continue;
        px[i * 4] = static_cast<unsigned char>(r / n);
        px[i * 4 + 1] = static_cast<unsigned char>(g / n);
        px[i * 4 + 2] = static_cast<unsigned char>(b / n);
        next[i] = 1;
      }
    }
    known.swap(next);
  }
}

}  // namespace

SdlTextureCache::~SdlTextureCache() {
  for (auto& [name, tex] : textures_) {
    if (tex) SDL_DestroyTexture(tex);
  }
}

SDL_Texture* SdlTextureCache::FromPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
  int w = 0, h = 0, comp = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (!px) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
    return nullptr;
  }
  BleedEdges(px, w, h);
  SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    error = SDL_GetError();
    stbi_image_free(px);
    return nullptr;
  }
  SDL_UpdateTexture(tex, nullptr, px, w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  stbi_image_free(px);
  return tex;
}

SDL_Texture* SdlTextureCache::Get(std::string_view name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  std::string path = content_.AssetPath("png", name);
  if (path.empty()) {
    log_.Problem("Missing picture: " + std::string(name));
  } else {
    std::string error;
    tex = FromPng(renderer_, path, error);
    if (!tex) log_.Problem("Cannot load picture " + std::string(name) + ": " + error);
  }
  textures_.emplace(std::string(name), tex);
  return tex;
}

}  // namespace sky
