// track-report on a short synthetic track with known beats: four seconds of
// silence with three 0.1 s bursts of 44 Hz (where the show's transform hears
// the beat band, spectrum element 1, best), encoded as the asset tool encodes
// the soundtrack. The report must give the track's length, count exactly the
// three bursts as rises above each camera's threshold, and its band table
// must rise within 50 ms of each burst and stay low away from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/assetgen/music/vorbis_writer.h"

TEST(TrackReport, ReportsTheBeatsOfASyntheticTrack) {
  const int rate = 44100;
  const double bursts[3] = {0.5, 1.5, 2.5};
  std::vector<float> pcm((size_t)rate * 4 * 2, 0.0f);
  for (double start : bursts) {
    const int length = rate / 10, ramp = rate / 200;  // 5 ms ramps: no clicks
    for (int i = 0; i < length; ++i) {
      double envelope = std::fmin(1.0, std::fmin((double)i / ramp, (double)(length - i) / ramp));
      float v = (float)(0.5 * envelope * std::sin(2.0 * 3.141592653589793 * 44.0 * i / rate));
      size_t frame = (size_t)(start * rate) + (size_t)i;
      pcm[frame * 2] = pcm[frame * 2 + 1] = v;
    }
  }
  std::vector<unsigned char> ogg;
  ASSERT_EQ(music::encodeVorbis(pcm, rate, 0.6f, &ogg), 0);
  TempDir dir;
  ASSERT_TRUE(writeBinaryFile(dir.file("beats.ogg"), ogg));
  std::string command = VV_BIN_DIR "/track-report --track '" + dir.file("beats.ogg") + "' --out '" + dir.path +
                        "' > /dev/null";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  std::string report = readTextFile(dir.file("soundtrack-report.md"));
  EXPECT_NE(report.find("| length | 4.000 s, 44100 Hz, 2 channels |"), std::string::npos) << report;
  EXPECT_NE(report.find("## Element 1 above 0.28\n\n3 rises over the whole track."), std::string::npos) << report;
  EXPECT_NE(report.find("## Element 1 above 0.30\n\n3 rises over the whole track."), std::string::npos) << report;

  std::istringstream csv(readTextFile(dir.file("soundtrack-bands.csv")));
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "time,element1,element2");
  double firstAbove[3] = {-1, -1, -1};
  float quietest = 0;  // the largest reading away from the bursts
  int rows = 0;
  while (std::getline(csv, line)) {
    double t;
    float element1, element2;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%f,%f", &t, &element1, &element2), 3) << line;
    ++rows;
    bool nearBurst = false;
    for (int b = 0; b < 3; ++b) {
      if (t >= bursts[b] - 0.1 && t <= bursts[b] + 0.3) nearBurst = true;
      if (t >= bursts[b] && t <= bursts[b] + 0.2 && element1 > 0.3f && firstAbove[b] < 0) firstAbove[b] = t;
    }
    if (!nearBurst) quietest = std::fmax(quietest, element1);
  }
  EXPECT_EQ(rows, 240);  // 60 a second
  for (int b = 0; b < 3; ++b) {
    EXPECT_GE(firstAbove[b], bursts[b]) << "burst at " << bursts[b];
    EXPECT_LE(firstAbove[b], bursts[b] + 0.05) << "burst at " << bursts[b];
  }
  EXPECT_LT(quietest, 0.05f);

  std::vector<unsigned char> png = readBinaryFile(dir.file("soundtrack-spectrogram.png"));
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}
