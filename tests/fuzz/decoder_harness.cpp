/*
 * Feeds raw bytes to the picture, font, sound and content pack readers and checks what they hand
 * back. The four functions share no state and follow one pattern: a refused input ends the check
 * early, an accepted one has its result tested against limits that later users rely on. Pictures
 * and fonts are also taken through the next processing steps, so that data which passes the first
 * check but upsets those steps is found too.
 */
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "platform/audio/audio_clip.h"
#include "platform/content/content_pack.h"
#include "platform/render/picture_file.h"
#include "platform/ui/font_file.h"

namespace sky::fuzz {

std::string FeedPicture(const uint8_t* data, size_t size) {
  PictureFile::Pixels px;
  std::string error;
  if (!PictureFile::Decode(data, size, px, error)) return error.empty() ? "refused without a reason" : "";
  // The size is tested before BleedEdges gets to work on the pixels.
  if (px.width <= 0 || px.height <= 0 || px.width > PictureFile::kMaxSide || px.height > PictureFile::kMaxSide)
    return "decoded a picture of " + std::to_string(px.width) + " × " + std::to_string(px.height);
  PictureFile::BleedEdges(px);
  return "";
}

std::string FeedFont(const uint8_t* data, size_t size) {
  // Check answers with the reason for refusal, so an empty string means the font passed.
  if (!FontFile::Check(data, size).empty()) return "";
  // What the UI font does with a font that passed: the same reader calls, at two sizes.
  std::vector<unsigned char> font(data, data + size);
  // The font info keeps a pointer into the font bytes, so the vector must outlive it.
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, font.data(), 0)) return "";
  // With no GPOS offset stb_truetype takes kerning from the kern table, if the font has one.
  info.gpos = 0;
  std::vector<int> codepoints;
  for (int cp = 32; cp < 256; ++cp) {
    if (FontFile::Drawable(info, stbtt_FindGlyphIndex(&info, cp))) codepoints.push_back(cp);
  }
  // The last of these lies above 0xFFFF, beyond what a 16-bit character map can hold.
  for (int cp : {0x2013, 0x2026, 0x20AC, 0x2605, 0x1F600}) {
    if (FontFile::Drawable(info, stbtt_FindGlyphIndex(&info, cp))) codepoints.push_back(cp);
  }
  if (codepoints.empty()) return "";
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // Adding one to i, instead of subtracting from the size, keeps the unsigned arithmetic from
  // wrapping. A single codepoint gives no pair, and at most 40 pairs are tried.
  for (size_t i = 0; i + 1 < codepoints.size() && i < 40; ++i)
    (void)stbtt_GetCodepointKernAdvance(&info, codepoints[i], codepoints[i + 1]);
  for (float pixels : {9.0f, 24.0f}) {
    // The scale divides by ascent minus descent, so a font with both at 800 would give 24 / 0,
    // which is infinite.
    if (!std::isfinite(stbtt_ScaleForPixelHeight(&info, pixels))) return "a scale that is not a number";
    // The packer fills one entry for each codepoint in the range, so the two vectors must have the
    // same length.
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = pixels;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int side = 256;
    std::vector<unsigned char> alpha(static_cast<size_t>(side) * side);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) return "";
    (void)stbtt_PackFontRanges(&pc, font.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
  }
  return "";
}

std::string FeedWav(const uint8_t* data, size_t size) {
  std::string error;
  AudioClip clip =
      AudioClip::FromWav("fuzz", std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (clip.silent()) return "";
  if (clip.channels() != 1 && clip.channels() != 2) return "a clip of " + std::to_string(clip.channels()) + " channels";
  if (clip.sampleRate() <= 0) return "a clip with a sample rate of " + std::to_string(clip.sampleRate());
  // Two channels with five samples would leave half a frame. The channel count is known to be 1 or
  // 2 here, so the remainder is never taken by zero.
  if (clip.samples().size() % static_cast<size_t>(clip.channels()) != 0) return "a part frame of samples";
  // Every sample the file holds comes from it, so the clip cannot outgrow the file.
  if (clip.samples().size() > size) return "more samples than bytes in the file";
  for (float s : clip.samples()) {
    // Written as a negation so that NaN, for which both comparisons are false, is reported as
    // well.
    if (!(s >= -1.0f && s <= 1.0f)) return "a sample outside -1 … 1: " + std::to_string(s);
  }
  return "";
}

std::string FeedContentPack(const uint8_t* data, size_t size) {
  const std::string_view pack(reinterpret_cast<const char*>(data), size);
  std::vector<ContentPack::File> files;
  std::string error;
  if (!ContentPack::Read(pack, files, error)) {
    if (error.empty()) return "refused without a reason";
    // A caller must not find half a list after a refusal.
    return files.empty() ? "" : "refused, yet files were handed over";
  }
  size_t total = 0;
  for (const ContentPack::File& f : files) {
    // The added slashes let one search find a component at the start, middle or end: "../a"
    // becomes "/../a/" and "a/.." becomes "/a/../", while "a..b" is left alone.
    const std::string wrapped = "/" + f.path + "/";
    if (f.path.empty() || f.path.front() == '/' || wrapped.find("/../") != std::string::npos ||
        wrapped.find("/./") != std::string::npos || f.path.find('\\') != std::string::npos ||
        f.path.find("//") != std::string::npos)
      return "a path that may leave the content folder: " + f.path;
    // The files' bytes are views into the pack, so their addresses can be compared with its ends.
    // An empty file is skipped, as its pointer need not lie in the pack.
    if (!f.bytes.empty() && (f.bytes.data() < pack.data() || f.bytes.data() + f.bytes.size() > pack.data() + pack.size()))
      return "a file's bytes lie outside the pack: " + f.path;
    total += f.bytes.size();
  }
  // Catches files that overlap: two that each cover a whole pack of 100 bytes pass the test above
  // but add up to 200.
  if (total > size) return "more file bytes than the pack holds";
  return "";
}

}  // namespace sky::fuzz
