/*
 * Writes a fixed 44-byte header followed by the samples, splitting every number into bytes with
 * the lowest first, so the result does not depend on the machine's own byte order.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace artgen {

namespace {

void Put32(std::ofstream& out, uint32_t v) {
  char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool WavFile::WriteMono16(const std::string& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The size leaves out the first 8 bytes of the file: three samples take 6 bytes, giving 42.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (float s : samples) {
    float v = std::clamp(s, -1.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
  }
  // Flushing first brings out write errors still waiting in the buffer, such as a full disk.
  return static_cast<bool>(out.flush());
}

}  // namespace artgen
