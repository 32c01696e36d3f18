/*
 * Turns RGBA pixels into a PNG on disk by one of two routes. Write quantizes the picture first; if
 * the palette error is within the limit, the indexed file is put together chunk by chunk in
 * memory, with zlib doing the checksums and compression, and saved in one go. Otherwise the
 * untouched pixels go to stb as true colour.
 */
#include "png_file.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <fstream>

#include "palette_quantizer.h"

namespace artgen {

namespace {

// PNG stores integers most significant byte first, so 256 becomes 0, 0, 1, 0 whatever the host's
// byte order.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written because the CRC covers the type and data but not the length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool PngFile::WriteIndexed(const std::string& path, int width, int height, const std::vector<uint8_t>& palette,
                           const std::vector<uint8_t>& indices) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices
  Chunk(png, "IHDR", ihdr);
  size_t entries = palette.size() / 4;
  std::vector<uint8_t> plte, trns;
  size_t lastTranslucent = 0;
  for (size_t i = 0; i < entries; ++i) {
    plte.insert(plte.end(), {palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2]});
    trns.push_back(palette[i * 4 + 3]);
    // PNG treats entries past the end of tRNS as opaque, so trailing opaque ones are dropped: with
    // only entries 0 and 2 translucent, three alpha bytes remain. Entry 1 must stay to keep the
    // positions aligned.
    if (palette[i * 4 + 3] != 255) lastTranslucent = i + 1;
  }
  trns.resize(lastTranslucent);
  Chunk(png, "PLTE", plte);
  if (!trns.empty()) Chunk(png, "tRNS", trns);
  // Palette pictures compress best unfiltered.
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    // Every row starts with its filter type, 0 for none, so a row takes width + 1 bytes.
    raw.push_back(0);
    raw.insert(raw.end(), indices.begin() + static_cast<long>(y) * width, indices.begin() + static_cast<long>(y + 1) * width);
  }
  // Holds the buffer capacity going into compress2 and the real size coming out, hence the resize
  // afterwards.
  uLongf packed = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> idat(packed);
  if (compress2(idat.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
  idat.resize(packed);
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open or write leaves the stream in a failed state, so this one test covers them too.
  return static_cast<bool>(out.flush());
}

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  PaletteQuantizer::Result q = PaletteQuantizer::Quantize(rgba);
  if (q.rmsError <= kMaxPaletteError) return WriteIndexed(path, width, height, q.palette, q.indices);
  // This is a global of stb and stays set for later writes.
  stbi_write_png_compression_level = 9;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace artgen
