// Whole-file decoding: what a good file gives, and that damaged bytes give an
// error code and an empty result, never a crash or a read outside the input.
#include "audio/vorbis_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio/sound_errors.h"
#include "audio/spectrum.h"
#include "tests/sound/sound_fixtures.h"

namespace {

const double kPi = 3.14159265358979323846;

// Interleaved PCM with the same 0.8-amplitude sine on every channel, making `band` cycles per 1024
// frames so it lands in spectrum band `band`; at 44100 Hz band 10 is about 430.7 Hz.
std::vector<float> sine(int channels, int rate, double seconds, double band) {
  long frames = (long)(seconds * rate);
  std::vector<float> pcm((size_t)frames * channels);
  for (long i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[(size_t)i * channels + c] = (float)(0.8 * std::sin(2 * kPi * band * i / 1024.0));
  return pcm;
}

TEST(VorbisDecode, DecodesLayoutLengthAndContent) {
  struct Case {
    int channels, rate;
  } cases[] = {{2, 44100}, {1, 22050}, {2, 48000}};
  for (const Case& c : cases) {
    Bytes ogg = encodeOggVorbis(sine(c.channels, c.rate, 1.0, 10), c.channels, c.rate);
    ASSERT_FALSE(ogg.empty());
    std::vector<float> pcm;
    int channels = 0, rate = 0;
    // Each case is one second long, so the decoded length must be exactly rate times channels
    // floats, e.g. 44100 x 2 = 88200.
    ASSERT_EQ(decodeVorbis(ogg.data(), ogg.size(), &pcm, &channels, &rate), 0) << c.channels << " " << c.rate;
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(rate, c.rate);
    EXPECT_EQ(pcm.size(), (size_t)c.rate * c.channels);  // the exact length survives encoding
    if (c.channels == 2) {
      float bands[512];
      // stereoSpectrumAt takes interleaved stereo only, hence the two-channel guard; frame 20000
      // puts the whole window well inside the one-second track.
      stereoSpectrumAt(pcm.data(), (int64_t)pcm.size() / 2, 20000, bands);
      EXPECT_NEAR(bands[10], 0.8f, 0.05f);
    }
  }
}

TEST(VorbisDecode, BadInputGivesAnErrorAndNothingElse) {
  Bytes good = encodeOggVorbis(sine(2, 44100, 0.5, 10), 2, 44100);
  // The file must be long enough that the 40- and 200-byte prefixes and the bytes flipped at
  // 30..59 all fall inside it.
  ASSERT_GT(good.size(), 4000u);
  Bytes noise(3000);
  srand(35);
  for (unsigned char& b : noise) b = (unsigned char)(rand() & 0xff);
  Bytes brokenHeader = good;
  for (size_t i = 30; i < 60; ++i) brokenHeader[i] ^= 0x5a;  // inside the identification header

  struct Case {
    const char* what;
    Bytes bytes;
    int expected;
  } cases[] = {
      {"empty", Bytes(), SoundErrInvalidParam},
      {"noise", noise, SoundErrFormat},
      {"an Ogg page and nothing more", Bytes(good.begin(), good.begin() + 40), SoundErrFormat},
      {"headers cut short", Bytes(good.begin(), good.begin() + 200), SoundErrFormat},
      {"damaged identification header", brokenHeader, SoundErrFormat},
  };
  for (const Case& c : cases) {
    // Outputs are pre-filled with values a failure must not leave behind: the vector must come
    // back emptied, while channels must stay at -1, untouched.
    std::vector<float> pcm(7, 1.0f);
    int channels = -1, rate = -1;
    EXPECT_EQ(decodeVorbis(c.bytes.data(), c.bytes.size(), &pcm, &channels, &rate), c.expected) << c.what;
    EXPECT_TRUE(pcm.empty()) << c.what;
    EXPECT_EQ(channels, -1) << c.what;
  }
}

TEST(VorbisDecode, MoreThanTwoChannelsDecode) {
  Bytes quad = encodeOggVorbis(sine(4, 44100, 0.2, 10), 4, 44100);
  std::vector<float> pcm;
  int channels = 0, rate = 0;
  ASSERT_EQ(decodeVorbis(quad.data(), quad.size(), &pcm, &channels, &rate), 0);
  EXPECT_EQ(channels, 4);
}

TEST(VorbisDecode, DamageAnywhereNeverCrashes) {
  // Flip bytes all through a small file and cut it at many lengths: each
  // attempt either decodes or fails cleanly (run under a sanitizer to see reads).
  Bytes good = encodeOggVorbis(sine(2, 44100, 0.3, 10), 2, 44100);
  int failures = 0;
  // Flips one byte every 97 bytes across the file, and on each pass also tries a prefix of length
  // `at`, from empty upwards.
  for (size_t at = 0; at < good.size(); at += 97) {
    Bytes bad = good;
    bad[at] ^= 0xff;
    std::vector<float> pcm;
    // Channels and rate are passed as null, so these calls also run the decoder with no layout
    // outputs requested.
    int result = decodeVorbis(bad.data(), bad.size(), &pcm, nullptr, nullptr);
    if (result != 0) {
      ++failures;
      EXPECT_TRUE(pcm.empty());
    } else {
      EXPECT_LE(pcm.size(), vorbisDecodeMaxSamples);
    }
    Bytes cut(good.begin(), good.begin() + at);
    // Only that the call returns matters here; its result and output are not checked.
    decodeVorbis(cut.data(), cut.size(), &pcm, nullptr, nullptr);
  }
  EXPECT_GT(failures, 0);  // header damage at least must be caught
}

TEST(SoundErrors, EveryCodeHasItsOwnTextAndOthersAreUnknown) {
  // The inner loop compares each code with every earlier one, so all codes in the range have
  // pairwise different texts.
  for (int code = SoundOk; code <= SoundErrDecode; ++code) {
    EXPECT_STRNE(soundErrorText(code), "Unknown error.") << code;
    for (int other = SoundOk; other < code; ++other) EXPECT_STRNE(soundErrorText(code), soundErrorText(other));
  }
  // Codes just past either end of the range fall back to the shared unknown text.
  EXPECT_STREQ(soundErrorText(SoundErrDecode + 1), "Unknown error.");
  EXPECT_STREQ(soundErrorText(-1), "Unknown error.");
}

}  // namespace
