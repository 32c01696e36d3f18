// PNG data packed by zlib rather than stb's own small deflate: the generated pictures and the
// icons (part of every first visit's download) come out markedly smaller. Include before the
// stb_image_write implementation.
#pragma once

#include <zlib.h>

#include <cstdlib>

namespace {
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int quality) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), quality > 9 ? 9 : quality) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}
}  // namespace

#define STBIW_ZLIB_COMPRESS ZlibCompress
