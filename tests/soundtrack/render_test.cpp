// The build of the soundtrack is reproducible: two renders in one process give
// the same samples, and encoding them gives the very bytes the asset tool
// wrote into its archive in another process.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/soundtrack/decoded_track.h"
#include "tools/assetgen/music/score.h"
#include "tools/assetgen/music/vorbis_writer.h"

TEST(SoundtrackRender, IsDeterministic) {
  music::Score score = music::composeSoundtrack();
  std::vector<float> first, second;
  music::renderScore(score, &first);
  music::renderScore(score, &second);
  ASSERT_EQ(first.size(), (size_t)music::trackFrames * 2);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);

  std::vector<unsigned char> ogg;
  ASSERT_EQ(music::encodeVorbis(first, 44100, 0.6f, &ogg), 0);
  const DecodedTrack& track = decodedTrack();
  ASSERT_EQ(track.result, 0);
  EXPECT_TRUE(ogg == track.ogg) << "the archive's track differs from a fresh render";
}
