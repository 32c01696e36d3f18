// Builders of WAV file bytes for the audio tests, so no binary files live in the repository.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sky::test {

// Writes the low byte first, as WAV requires, and ignores bits above the lowest 16. For example
// 8000, which is 0x1F40, becomes 40 1F.
inline void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// The id must be four characters, so "fmt " keeps its space. The size counts the body alone, while
// an odd body gets a zero byte after it unless pad is false.
inline std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
  std::string out = id;
  PutU32(out, static_cast<uint32_t>(body.size()));
  out += body;
  if (pad && body.size() % 2) out += '\0';
  return out;
}

inline std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::string f;
  // Bytes for one sample of every channel: 2 channels of 16 bits give 4.
  uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  PutU16(f, tag);
  PutU16(f, channels);
  PutU32(f, rate);
  PutU32(f, rate * block);
  PutU16(f, block);
  PutU16(f, bits);
  return f;
}

// RIFF/WAVE around the given chunks (already framed with Chunk()).
inline std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  // The size leaves out "RIFF" and itself but includes the 4 bytes of "WAVE".
  PutU32(out, static_cast<uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}

inline std::string Pcm16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  std::string data;
  // The cast keeps the two's complement bits: -3000 becomes 0xF448, stored as 48 F4.
  for (int16_t s : samples) PutU16(data, static_cast<uint16_t>(s));
  return Riff(Chunk("fmt ", FormatBody(1, channels, rate, 16)) + Chunk("data", data));
}

inline std::string Pcm8(uint16_t channels, uint32_t rate, const std::vector<uint8_t>& samples) {
  std::string data(samples.begin(), samples.end());
  return Riff(Chunk("fmt ", FormatBody(1, channels, rate, 8)) + Chunk("data", data));
}

inline std::string Float32(uint16_t channels, uint32_t rate, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) {
    uint32_t raw;
    // Copies the float's bits unchanged; a cast would convert the number instead.
    std::memcpy(&raw, &s, sizeof raw);
    PutU32(data, raw);
  }
  return Riff(Chunk("fmt ", FormatBody(3, channels, rate, 32)) + Chunk("data", data));
}

// `seconds` of a quiet 16-bit mono tone at 8 kHz.
inline std::string Tone(double seconds) {
  const uint32_t rate = 8000;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  // Eight samples up and eight down make a 500 Hz square wave at this rate.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 16 < 8 ? 3000 : -3000);
  return Pcm16(1, rate, samples);
}

}  // namespace sky::test
