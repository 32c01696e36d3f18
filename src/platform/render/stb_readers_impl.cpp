// The single home of the stb readers outside the asset generator: PNG decoding, and font
// rasterising and packing. Their callers check what they are given first (PictureFile,
// FontFile): these readers trust every offset in a file.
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
