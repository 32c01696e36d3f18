/*
 * Reads WAV data into an AudioClip, as 16-bit numbers for PCM and as floats for float files.
 * FromWav and FromFile both end in Parse, which walks the chunks, has ReadFormat check the format
 * and then decodes the samples. On failure the caller gets a clip that carries only its name, and
 * the reason in `error` if that was given. FromFile also hands over its buffer, so that 16-bit
 * data can become the clip without a second copy.
 */
#include "platform/audio/audio_clip.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace sky {

namespace {

// Longer than any sound the game ships; keeps a damaged size field from exhausting memory.
constexpr size_t kMaxFileBytes = 64u << 20;

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Puts the low byte first, as WAV files do: the bytes 0x34 0x12 give 0x1234. The casts to uint8_t
// stop bytes of 0x80 and above from being widened as negative numbers. The caller must make sure
// that both bytes exist.
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t rate = 0;
  int bits = 0;
  int blockAlign = 0;
};

std::optional<Format> ReadFormat(std::string_view chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "format chunk too short";
    return std::nullopt;
  }
  Format f;
  f.tag = U16(chunk, 0);
  f.channels = U16(chunk, 2);
  f.rate = U32(chunk, 4);
  f.blockAlign = U16(chunk, 12);
  f.bits = U16(chunk, 14);
  if (f.tag == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (chunk.size() < 26) {
      error = "extensible format chunk too short";
      return std::nullopt;
    }
    // From here on the tag is the real encoding, so the checks below and the decoding in Parse
    // need no case for the extensible form.
    f.tag = U16(chunk, 24);
  }
  bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16);
  bool flt = f.tag == kFormatFloat && f.bits == 32;
  if (!pcm && !flt) {
    error = "unsupported encoding (format " + std::to_string(f.tag) + ", " + std::to_string(f.bits) + " bits)";
    return std::nullopt;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = "unsupported channel count " + std::to_string(f.channels);
    return std::nullopt;
  }
  if (f.rate == 0 || f.rate > 384000) {
    error = "unsupported sample rate " + std::to_string(f.rate);
    return std::nullopt;
  }
  // 16-bit stereo must give 2 * 16 / 8 = 4 bytes. As channels and bits were checked before, this
  // also ensures that Parse never divides by a block size of zero.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "inconsistent block size";
    return std::nullopt;
  }
  return f;
}

// 8-bit samples are unsigned around 128; moved to 16 bits they keep their value exactly.
int16_t DecodePcm(int bits, std::string_view data, size_t at) {
  // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (bits == 8) return static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(data[at])) - 128) * 256);
  return static_cast<int16_t>(U16(data, at));
}

float DecodeFloat(std::string_view data, size_t at) {
  uint32_t raw = U32(data, at);
  float v;
  std::memcpy(&v, &raw, sizeof v);
  // Must come before the clamp: fmin and fmax ignore a NaN operand, so a NaN would come out as 1,
  // full volume, instead of silence.
  if (!std::isfinite(v)) return 0.0f;
  return std::fmax(-1.0f, std::fmin(1.0f, v));
}

}  // namespace

AudioClip AudioClip::FromWav(std::string name, std::string_view bytes, std::string* error) {
  return Parse(std::move(name), bytes, error, nullptr);
}

// `file`, when given, must be the buffer that `bytes` looks into. Parse may take it over, so the
// caller must not use its contents afterwards.
AudioClip AudioClip::Parse(std::string name, std::string_view bytes, std::string* error, std::vector<int16_t>* file) {
  AudioClip clip(std::move(name));
  std::string why;
  auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return AudioClip(clip.name_);
  };
  if (bytes.size() > kMaxFileBytes) return fail("file too large");
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return fail("not a RIFF/WAVE file");

  std::optional<Format> format;
  std::string_view data;
  bool haveData = false;
  size_t at = 12;
  // Walks the chunks until the sample data is found, stepping over unknown ones. Fewer than 8
  // bytes left can't hold a chunk header and end the walk.
  while (at + 8 <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    uint32_t size = U32(bytes, at + 4);
    at += 8;
    // Compared with the bytes that remain, not by adding to `at`, so a huge size can't wrap the
    // sum round.
    if (size > bytes.size() - at) return fail("chunk '" + std::string(id) + "' runs past the end of the file");
    std::string_view body = bytes.substr(at, size);
    if (id == "fmt ") {
      format = ReadFormat(body, why);
      if (!format) return fail(why);
    } else if (id == "data") {
      if (!format) return fail("sample data before the format chunk");
      data = body;
      haveData = true;
      break;
    }
    // Chunks are padded to an even length.
    at += size + (size & 1u);
  }
  if (!format) return fail("no format chunk");
  if (!haveData) return fail("no sample data");

  const size_t frameBytes = static_cast<size_t>(format->blockAlign);
  const size_t frames = data.size() / frameBytes;  // a trailing partial frame is dropped
  const size_t sampleBytes = static_cast<size_t>(format->bits / 8);
  clip.channels_ = format->channels;
  clip.sampleRate_ = static_cast<int>(format->rate);
  // Counts single samples over all channels: 10 bytes of 16-bit stereo hold 2 whole frames, so 4
  // samples.
  const size_t count = frames * static_cast<size_t>(format->channels);
  if (format->tag == kFormatFloat) {
    clip.float_.resize(count);
    for (size_t i = 0; i < count; ++i) clip.float_[i] = DecodeFloat(data, i * sampleBytes);
  } else if (file && format->bits == 16 && std::endian::native == std::endian::little &&
             reinterpret_cast<uintptr_t>(data.data()) % alignof(int16_t) == 0) {
    // The file's own buffer already holds these numbers: moved to its front, it becomes the
    // clip, so a long sound is never in memory twice.
    std::memmove(file->data(), data.data(), count * sizeof(int16_t));
    // Cuts off what lies behind the moved samples. `data` still points to the old place in the
    // buffer and must not be read from here on.
    file->resize(count);
    clip.pcm_ = std::move(*file);
  } else {
    clip.pcm_.resize(count);
    for (size_t i = 0; i < count; ++i) clip.pcm_[i] = DecodePcm(format->bits, data, i * sampleBytes);
  }
  if (error) error->clear();
  return clip;
}

std::vector<float> AudioClip::samples() const {
  std::vector<float> out(sampleCount());
  for (size_t i = 0; i < out.size(); ++i) out[i] = sample(i);
  return out;
}

AudioClip AudioClip::FromFile(std::string name, const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return AudioClip(std::move(name));
  }
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  if (length < 0) {
    if (error) *error = "cannot be read";
    return AudioClip(std::move(name));
  }
  // Checked before the buffer is allocated, so that an oversized file costs no memory.
  if (static_cast<uint64_t>(length) > kMaxFileBytes) {
    if (error) *error = "file too large";
    return AudioClip(std::move(name));
  }
  // Read as 16-bit numbers, so the samples can stay where they were read.
  std::vector<int16_t> file((static_cast<size_t>(length) + 1) / 2);
  if (!in.read(reinterpret_cast<char*>(file.data()), length)) {
    if (error) *error = "cannot be read";
    return AudioClip(std::move(name));
  }
  // Uses the true length, not the buffer's size: a 45-byte file sits in 23 numbers, which is 46
  // bytes, and the extra byte must not be parsed.
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), static_cast<size_t>(length));
  return Parse(std::move(name), bytes, error, &file);
}

}  // namespace sky
