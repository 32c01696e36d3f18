/*
 * Decodes WAV data built in memory and checks the resulting AudioClip: channels, rate, float
 * samples and duration. Byte helpers assemble the chunks, and AudioClip::FromWav turns them into
 * samples, or into a silent clip with a reason in the error string. FromFile is then run on the
 * same bytes, written to a scratch folder, and must agree with FromWav in samples and in errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "scratch_content.h"
#include "wav_bytes.h"

namespace sky::test {
namespace {

TEST(AudioClipTest, DecodesEachSupportedEncodingToFloatSamples) {
  struct Case {
    const char* what;
    std::string bytes;
    int channels;
    int rate;
    std::vector<float> samples;
  };
  std::string extensible;
  {
    // WAVE_FORMAT_EXTENSIBLE carrying 16-bit PCM in its sub-format.
    std::string f = FormatBody(0xFFFE, 1, 22050, 16);
    // The 22 bytes counted here are what follows: 2 for the valid bits, 4 for the mask and 16 for
    // the sub-format.
    PutU16(f, 22);  // extension size
    PutU16(f, 16);  // valid bits
    PutU32(f, 4);   // channel mask
    PutU16(f, 1);   // sub-format: PCM, then the rest of the GUID
    // Filler instead of the standard tail, so the case passes only if the first two bytes of the
    // sub-format are enough to choose the encoding.
    f += std::string(14, '\x01');
    std::string data;
    PutU16(data, static_cast<uint16_t>(int16_t{-16384}));
    extensible = Riff(Chunk("fmt ", f) + Chunk("data", data));
  }
  // 16-bit values are divided by 32768. 8-bit ones are unsigned around 128, so 192 gives 64 / 128
  // = 0.5 and 255 stays just below 1. Floats out of range are clamped: 2 becomes 1 and -9 becomes
  // -1.
  const Case cases[] = {
      {"16-bit mono", Pcm16(1, 44100, {0, 16384, -32768}), 1, 44100, {0, 0.5f, -1}},
      {"16-bit stereo", Pcm16(2, 48000, {32767, -16384, 0, 8192}), 2, 48000, {32767 / 32768.0f, -0.5f, 0, 0.25f}},
      {"8-bit mono", Pcm8(1, 8000, {128, 255, 0, 192}), 1, 8000, {0, 127 / 128.0f, -1, 0.5f}},
      {"float stereo", Float32(2, 11025, {0.25f, -0.75f, 2.0f, -9.0f}), 2, 11025, {0.25f, -0.75f, 1, -1}},
      {"extensible", extensible, 1, 22050, {-0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-empty, so the check below shows that success clears it.
    std::string error = "unset";
    AudioClip clip = AudioClip::FromWav("tone", c.bytes, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip.name(), "tone");
    EXPECT_EQ(clip.channels(), c.channels);
    EXPECT_EQ(clip.sampleRate(), c.rate);
    ASSERT_EQ(clip.samples().size(), c.samples.size());
    for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(clip.samples()[i], c.samples[i]) << "sample " << i;
    // Samples are interleaved, so four stereo samples are two frames, which last 2 / 48000 s.
    EXPECT_DOUBLE_EQ(clip.duration(), static_cast<double>(c.samples.size() / c.channels) / c.rate);
  }
}

TEST(AudioClipTest, SkipsUnknownChunksIncludingOddSizedOnes) {
  std::string data;
  PutU16(data, 16384);
  // RIFF pads a chunk of odd length to an even one. The 3 bytes of LIST take up 4, and a reader
  // that skipped just 3 would look for the data header one byte too early.
  std::string bytes = Riff(Chunk("fmt ", FormatBody(1, 1, 1000, 16)) + Chunk("LIST", "odd") + Chunk("data", data));
  std::string error;
  AudioClip clip = AudioClip::FromWav("x", bytes, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(clip.samples().size(), 1u);
  EXPECT_FLOAT_EQ(clip.samples()[0], 0.5f);
  EXPECT_DOUBLE_EQ(clip.duration(), 0.001);
}

TEST(AudioClipTest, DropsATrailingPartialFrame) {
  std::string data;
  PutU16(data, 1);
  PutU16(data, 2);
  // Makes five bytes at 4 per stereo frame, which leaves one whole frame.
  data += '\x07';  // half a stereo sample
  AudioClip clip = AudioClip::FromWav("x", Riff(Chunk("fmt ", FormatBody(1, 2, 100, 16)) + Chunk("data", data)));
  EXPECT_EQ(clip.frameCount(), 1u);
}

TEST(AudioClipTest, DamagedDataGivesASilentClipAndAReason) {
  const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 8000, 16));
  std::string data;
  PutU16(data, 1000);
  std::string truncated = Riff(fmt16 + Chunk("data", data + data + data));
  // The data header still promises 6 bytes while only 3 are left.
  truncated.resize(truncated.size() - 3);
  std::string badBlock = FormatBody(1, 2, 8000, 16);
  // Byte 12 is the low byte of the block size, which would be 4 for this format.
  badBlock[12] = 3;  // block size that does not match two 16-bit channels
  std::string notWave = "RIFF";
  PutU32(notWave, 4);
  notWave += "AVI ";
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The last case claims 0x7fffffff bytes, the largest signed 32-bit number, so adding an offset
  // to it in that type would overflow.
  const Case cases[] = {
      {"empty", ""},
      {"not RIFF", "hello, this is not a sound file at all"},
      {"RIFF but not WAVE", notWave},
      {"header only", Riff("")},
      {"no format chunk", Riff(Chunk("data", data))},
      {"data before format", Riff(Chunk("data", data) + fmt16)},
      {"no data chunk", Riff(fmt16)},
      {"truncated data", truncated},
      {"format chunk too short", Riff(Chunk("fmt ", "abcd") + Chunk("data", data))},
      {"24-bit", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 24)) + Chunk("data", data))},
      {"compressed", Riff(Chunk("fmt ", FormatBody(2, 1, 8000, 4)) + Chunk("data", data))},
      {"three channels", Riff(Chunk("fmt ", FormatBody(1, 3, 8000, 16)) + Chunk("data", data))},
      {"zero rate", Riff(Chunk("fmt ", FormatBody(1, 1, 0, 16)) + Chunk("data", data))},
      {"inconsistent block size", Riff(Chunk("fmt ", badBlock) + Chunk("data", data))},
      {"chunk size past the end", Riff(fmt16 + "data\xff\xff\xff\x7f")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // A failed decode still gives a clip that can be asked for its name and length; the reason is
    // found in the error string.
    AudioClip clip = AudioClip::FromWav("broken", c.bytes, &error);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(clip.silent());
    EXPECT_EQ(clip.duration(), 0.0);
    EXPECT_EQ(clip.name(), "broken");
  }
}

TEST(AudioClipTest, FromFileReadsTheFileAndReportsAMissingOne) {
  ScratchContent dir;
  dir.Write("beep.wav", Tone(0.25));
  std::string error;
  AudioClip clip = AudioClip::FromFile("beep", dir.root() + "/beep.wav", &error);
  EXPECT_EQ(error, "");
  EXPECT_DOUBLE_EQ(clip.duration(), 0.25);

  AudioClip missing = AudioClip::FromFile("gone", dir.root() + "/gone.wav", &error);
  EXPECT_EQ(error, "cannot be read");
  EXPECT_TRUE(missing.silent());
}

// The file reader keeps 16-bit samples in the buffer it read them into: what it gives must be
// exactly what decoding the same bytes gives, for every layout and every damage.
TEST(AudioClipTest, FromFileGivesWhatFromWavGivesForTheSameBytes) {
  std::vector<int16_t> ramp;
  // The step of 7 runs past the 16-bit range and wraps, so the samples take both signs over 200000
  // bytes of data, far more than in the other cases.
  for (int i = 0; i < 100000; ++i) ramp.push_back(static_cast<int16_t>(i * 7 - 32768));
  std::string odd;
  PutU16(odd, 1);
  PutU16(odd, 2);
  odd += '\x07';  // half a stereo frame: the file has an odd length
  std::string truncated = Pcm16(1, 8000, {1, 2, 3, 4});
  truncated.resize(truncated.size() - 3);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"16-bit mono, long", Pcm16(1, 22050, ramp)},
      {"16-bit stereo", Pcm16(2, 48000, {32767, -16384, 0, 8192})},
      {"8-bit", Pcm8(1, 8000, {128, 255, 0, 192})},
      {"float", Float32(2, 11025, {0.25f, -0.75f, 2.0f, -9.0f})},
      {"an odd-sized chunk before the data",
       Riff(Chunk("fmt ", FormatBody(1, 1, 1000, 16)) + Chunk("LIST", "odd") + Chunk("data", "\x10\x20\x30\x40"))},
      {"a trailing partial frame", Riff(Chunk("fmt ", FormatBody(1, 2, 100, 16)) + Chunk("data", odd))},
      {"truncated", truncated},
      {"empty", ""},
  };
  ScratchContent dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("s.wav", c.bytes);
    std::string fromWavError = "unset", fromFileError = "unset";
    const AudioClip a = AudioClip::FromWav("s", c.bytes, &fromWavError);
    const AudioClip b = AudioClip::FromFile("s", dir.root() + "/s.wav", &fromFileError);
    // Equal errors mean that both calls succeed or both fail for the same reason. The samples are
    // then compared without any tolerance.
    EXPECT_EQ(fromFileError, fromWavError);
    EXPECT_EQ(b.channels(), a.channels());
    EXPECT_EQ(b.sampleRate(), a.sampleRate());
    EXPECT_EQ(b.samples(), a.samples());
  }
}

}  // namespace
}  // namespace sky::test
