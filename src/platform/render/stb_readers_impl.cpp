// The single home of the stb readers outside the asset generator: PNG decoding, and font
// rasterising and packing. Their callers check what they are given first (PictureFile,
// FontFile): these readers trust every offset in a file.
#include <cstdlib>

namespace {
// A few kilobytes of compressed data can claim gigabytes once inflated, and stb keeps doubling
// its buffer to hold them. No picture a reader accepts (4096 × 4096, 16-bit RGBA) needs one
// block beyond this, so a larger request is refused and stb reports it as out of memory.
constexpr size_t kMaxDecodeBlock = size_t{256} << 20;
void* DecodeMalloc(size_t n) { return n > kMaxDecodeBlock ? nullptr : std::malloc(n); }
void* DecodeRealloc(void* p, size_t n) { return n > kMaxDecodeBlock ? nullptr : std::realloc(p, n); }
}  // namespace

#define STBI_MALLOC(n) DecodeMalloc(n)
#define STBI_REALLOC(p, n) DecodeRealloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop
