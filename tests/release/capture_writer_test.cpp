// The video writer without the show: a missing encoder is one line and no
// file; a writer given up before its end leaves neither the file nor its
// partial; the progress line's clock reads as people expect.
#include <gtest/gtest.h>

#include <vector>

#include "tests/release/tool_run.h"
#include "tests/support/temp_dir.h"
#include "tools/render/capture_audio.h"
#include "tools/render/capture_progress.h"
#include "tools/render/video_writer.h"

namespace {
// Small settings shared by both writer tests; the frames fed to them are 64*36*4 bytes each to
// match.
VideoSettings smallVideo(const std::string& path) {
  VideoSettings settings;
  settings.path = path;
  settings.width = 64;
  settings.height = 36;
  settings.rateNumerator = 30;
  return settings;
}
}  // namespace

TEST(VideoWriter, AMissingEncoderIsOneLineAndNoFile) {
  TempDir dir;
  const std::string path = dir.file("show.mp4");
  struct Case {
    const char* video;
    const char* audio;
    const char* message;
  } cases[] = {
      {"vv-no-such-video-encoder", "aac", "no video encoder \"vv-no-such-video-encoder\""},
      {"libx264", "vv-no-such-audio-encoder", "no audio encoder \"vv-no-such-audio-encoder\""},
  };
  // The up-front check and the writer's own open must both reject the unknown encoder with the
  // same message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    VideoSettings settings = smallVideo(path);
    settings.videoEncoder = c.video;
    // Stderr is captured around each call on its own, so each message is checked separately and
    // the check's message must be exactly one line.
    testing::internal::CaptureStderr();
    int checked = checkVideoTarget(settings, c.audio);
    std::string checkMessage = testing::internal::GetCapturedStderr();
    EXPECT_EQ(checked, 1);
    EXPECT_NE(checkMessage.find(c.message), std::string::npos) << checkMessage;
    EXPECT_EQ(lineCount(checkMessage), 1);

    EncodedAudio audio;
    audio.encoderName = c.audio;
    VideoWriter writer;
    testing::internal::CaptureStderr();
    // Open fails with 1 and must leave neither the target nor its partial file.
    EXPECT_EQ(writer.open(settings, &audio), 1);
    std::string openMessage = testing::internal::GetCapturedStderr();
    EXPECT_NE(openMessage.find(c.message), std::string::npos) << openMessage;
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(fileExists(path + ".part"));
  }
}

TEST(VideoWriter, NothingUnderTheRealNameUntilFinished) {
  TempDir dir;
  const std::string path = dir.file("show.mkv");
  std::vector<unsigned char> grey(64 * 36 * 4, 128);
  {
    VideoWriter writer;
    ASSERT_EQ(writer.open(smallVideo(path), nullptr), 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(writer.addFrame(grey.data()), 0);
    // While frames are being written only the partial exists; the real name appears only after
    // finish.
    EXPECT_TRUE(fileExists(path + ".part"));
    EXPECT_FALSE(fileExists(path));
  }
  EXPECT_FALSE(fileExists(path + ".part")) << "a writer given up removes its partial file";
  EXPECT_FALSE(fileExists(path));

  VideoWriter writer;
  ASSERT_EQ(writer.open(smallVideo(path), nullptr), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(writer.addFrame(grey.data()), 0);
  ASSERT_EQ(writer.finish(), 0);
  EXPECT_TRUE(fileExists(path));
  EXPECT_FALSE(fileExists(path + ".part"));
}

TEST(CaptureProgress, ClockAndLine) {
  EXPECT_EQ(clockText(0), "0:00");
  EXPECT_EQ(clockText(83.4), "1:23");
  // 3599.6 rounds up to 3600 seconds, so the clock carries into hours.
  EXPECT_EQ(clockText(3599.6), "1:00:00");
  // 5025 is 1*3600 + 23*60 + 45.
  EXPECT_EQ(clockText(5025), "1:23:45");
  // 1476 of 14760 frames is 10.0%; over 100 seconds that is 14.76 fps, and the 13284 frames left
  // at that rate take 900 s, shown as 15:00.
  EXPECT_EQ(progressLine(1476, 14760, 100.0), "frame 1476/14760   10.0%   14.8 fps  15:00 left");
  // With nothing done the rate is zero, so no time left can be worked out and it shows as --:--.
  EXPECT_EQ(progressLine(0, 14760, 0.0), "frame 0/14760    0.0%    0.0 fps  --:-- left");
}
