// verivurid-render --capture as a person runs it. A short capture at a small
// size holds a video and an audio stream of the right length and rate, and its
// audio is the soundtrack's at the same show time: the strongest transient of
// the stretch lands within one video frame of its place in the track. MP4
// (AAC) and Matroska (the Vorbis packets copied) alike; Ctrl-C keeps a
// playable file; the error cases leave no file that claims to be complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "audio/vorbis_decode.h"
#include "resources/loader.h"
#include "tests/release/tool_run.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {
const double fps = 30.0;
const int blockFrames = 88;  // 2 ms at 44.1 kHz: the envelope's resolution

struct Track {
  std::vector<float> pcm;  // interleaved stereo
  int rate = 0;
};

const Track& soundtrack() {
  static Track track = [] {
    Track t;
    const char* path = "music/kestrum_-_soundtrack.ogg";
    if (loader.open(VV_BIN_DIR "/data.zip") != 0) return t;
    std::vector<char> ogg(loader.fileSize(path));
    char* buffer = ogg.data();
    int channels = 0;
    if (ogg.empty() || loader.extractFile(path, &buffer) != 0 ||
        decodeVorbis((const unsigned char*)ogg.data(), ogg.size(), &t.pcm, &channels, &t.rate) != 0 || channels != 2)
      t.pcm.clear();
    return t;
  }();
  return track;
}

// Mean level of both channels per 2 ms block.
std::vector<double> envelope(const float* pcm, size_t frames) {
  std::vector<double> levels(frames / blockFrames);
  for (size_t b = 0; b < levels.size(); ++b) {
    double sum = 0;
    for (size_t i = b * blockFrames; i < (b + 1) * blockFrames; ++i) sum += std::fabs(pcm[i * 2]) + std::fabs(pcm[i * 2 + 1]);
    levels[b] = sum / (2.0 * blockFrames);
  }
  return levels;
}

// The block in [first, last) where the level rises most above the 100 ms
// before it.
size_t strongestOnset(const std::vector<double>& levels, size_t first, size_t last) {
  const size_t before = 50;
  size_t best = first;
  double bestRise = -1;
  for (size_t b = std::max(first, before); b < last && b < levels.size(); ++b) {
    double earlier = 0;
    for (size_t i = b - before; i < b; ++i) earlier += levels[i];
    double rise = levels[b] - earlier / before;
    if (rise > bestRise) bestRise = rise, best = b;
  }
  return best;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  size_t n = std::min(a.size(), b.size());
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= n, mb /= n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
  return ab / std::sqrt(aa * bb);
}

std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// ffprobe's view of the file's streams, by codec_type ("video", "audio").
std::map<std::string, std::map<std::string, std::string>> probe(const std::string& path) {
  std::map<std::string, std::map<std::string, std::string>> streams;
  std::string text = commandOutput(
      "ffprobe -v error -count_frames -show_entries "
      "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,start_time,duration,sample_rate,"
      "channels "
      "-of default=nw=1 '" + path + "'");
  std::map<std::string, std::string> current;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "codec_name" && !current.empty()) streams[current["codec_type"]] = current, current.clear();
    current[key] = value;
  }
  if (!current.empty()) streams[current["codec_type"]] = current;
  return streams;
}

// The file's audio as ffmpeg decodes it: interleaved stereo at 44.1 kHz.
std::vector<float> decodedAudio(const std::string& path) {
  std::string bytes = commandOutput("ffmpeg -v error -i '" + path + "' -map 0:a -f f32le -ac 2 -ar 44100 -");
  std::vector<float> pcm(bytes.size() / sizeof(float));
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(float));
  return pcm;
}

// The time stamp of the first audio frame a decoder gives (a Vorbis decoder
// gives none for the first packet).
double firstAudioFrameTime(const std::string& path) {
  std::string text = commandOutput("ffprobe -v error -select_streams a -show_frames -read_intervals %+#8 "
                                   "-show_entries frame=pts_time -of default=nw=1:nk=1 '" + path + "'");
  return std::atof(text.c_str());
}

// A stretch of the show around the track's strongest transient.
struct Stretch {
  double from = 0, to = 0, onset = 0;  // show seconds
};

const Stretch& stretchAroundTransient() {
  static Stretch stretch = [] {
    Stretch s;
    const Track& track = soundtrack();
    if (track.pcm.empty()) return s;
    std::vector<double> levels = envelope(track.pcm.data(), track.pcm.size() / 2);
    const double blocksPerSecond = (double)track.rate / blockFrames;
    size_t onset = strongestOnset(levels, (size_t)(10 * blocksPerSecond), (size_t)(230 * blocksPerSecond));
    s.onset = onset / blocksPerSecond;
    s.from = std::round((s.onset - 1.0) * 1000) / 1000;
    s.to = s.from + 2.5;
    return s;
  }();
  return stretch;
}

class ShortCapture : public ::testing::TestWithParam<const char*> {
 public:
  static TempDir* folder;
  static void SetUpTestSuite() { folder = new TempDir; }
  static void TearDownTestSuite() { delete folder; }
};
TempDir* ShortCapture::folder = nullptr;
}  // namespace

TEST_P(ShortCapture, HasStreamsOfTheRightLengthAndRateAndTheTrackInSync) {
  const Track& track = soundtrack();
  ASSERT_FALSE(track.pcm.empty()) << "the soundtrack did not decode";
  const Stretch& stretch = stretchAroundTransient();
  const std::string path = folder->file(std::string("capture.") + GetParam());
  char arguments[160];
  std::snprintf(arguments, sizeof arguments, "--size 160x90 --fps %g --from %.3f --to %.3f", fps, stretch.from, stretch.to);
  ToolRun run = runInBinDir("./verivurid-render --capture '" + path + "' " + arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fileExists(path + ".part"));
  const int frames = (int)std::lround((stretch.to - stretch.from) * fps);

  auto streams = probe(path);
  ASSERT_EQ(streams.count("video"), 1u);
  ASSERT_EQ(streams.count("audio"), 1u);
  EXPECT_EQ(streams["video"]["codec_name"], "h264");
  EXPECT_EQ(streams["video"]["width"], "160");
  EXPECT_EQ(streams["video"]["height"], "90");
  EXPECT_EQ(streams["video"]["r_frame_rate"], "30/1");
  EXPECT_EQ(streams["video"]["nb_read_frames"], std::to_string(frames));
  EXPECT_EQ(streams["audio"]["codec_name"], std::string(GetParam()) == "mkv" ? "vorbis" : "aac");
  EXPECT_EQ(streams["audio"]["sample_rate"], std::to_string(track.rate));
  EXPECT_EQ(streams["audio"]["channels"], "2");

  // A player lines the streams up by their time stamps: the first decoded
  // sample plays at `audioStart` after the first video frame (a copied Vorbis
  // stream starts a packet early, see capture_audio_copied.cpp).
  std::vector<float> audio = decodedAudio(path);
  const double audioStart = firstAudioFrameTime(path) - std::atof(streams["video"]["start_time"].c_str());
  const double audioEnd = audioStart + audio.size() / 2.0 / track.rate;
  EXPECT_LE(audioStart, 0.0);
  EXPECT_GE(audioStart, -2048.0 / track.rate);
  // AAC decoders may keep the padding of the last frame (1024 samples); a
  // copied Vorbis stream ends on a packet boundary (2048 samples at most).
  EXPECT_GE(audioEnd, frames / fps - 1.0 / fps);
  EXPECT_LE(audioEnd, frames / fps + 2048.0 / track.rate);

  // The transient: where the track has it, and where the capture has it.
  const double blocksPerSecond = (double)track.rate / blockFrames;
  const size_t first = (size_t)std::llround((stretch.from + audioStart) * track.rate);
  const size_t length = std::min(audio.size() / 2, (size_t)(frames / fps * track.rate));
  std::vector<double> original = envelope(track.pcm.data() + first * 2, length);
  std::vector<double> captured = envelope(audio.data(), length);
  double expected = strongestOnset(original, 0, original.size()) / blocksPerSecond;
  double found = strongestOnset(captured, 0, captured.size()) / blocksPerSecond;
  EXPECT_NEAR(expected + audioStart, stretch.onset - stretch.from, 0.01);
  EXPECT_NEAR(found, expected, 1.0 / fps) << "the capture's audio is out of step with its frames";
  EXPECT_GT(correlation(original, captured), 0.9) << "the capture's audio is not the track at this show time";
}

INSTANTIATE_TEST_SUITE_P(Containers, ShortCapture, ::testing::Values("mp4", "mkv"));

TEST(CaptureErrors, OneLineAndNoFileThatClaimsToBeComplete) {
  TempDir dir;
  ASSERT_TRUE(writeBinaryFile(dir.file("plain-file"), {1, 2, 3}));
  const struct {
    std::string target;
    std::string extra;
    int exitCode;
    const char* message;
  } cases[] = {
      {dir.file("show.avi"), "", 1, "unknown video file type"},
      {dir.file("show"), "", 1, "unknown video file type"},
      {dir.file("no-such-folder/show.mp4"), "", 1, "cannot write"},
      {dir.file("plain-file/show.mp4"), "", 1, "Not a directory"},
      {dir.file("show.mp4"), "--size 161x90", 2, "even"},
      {dir.file("show.mp4"), "--from 10 --to 5", 2, "Usage: verivurid-render"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + " " + c.extra);
    ToolRun run = runInBinDir("./verivurid-render --capture '" + c.target + "' " + c.extra);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    if (c.exitCode == 1) {
      EXPECT_EQ(lineCount(run.err), 1) << run.err;
    }
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(fileExists(c.target));
    EXPECT_FALSE(fileExists(c.target + ".part"));
  }
}

// Ctrl-C in the middle: exit code 130, and the file under its own name plays,
// holding the frames done with the audio to match.
TEST(CaptureInterrupted, KeepsAPlayableFileOfWhatWasDone) {
  TempDir dir;
  const std::string path = dir.file("stopped.mp4");
  const std::string errPath = dir.file("err");
  std::string tool = VV_BIN_DIR "/verivurid-render";
  const char* argv[] = {tool.c_str(), "--capture", path.c_str(), "--size", "160x90", "--fps", "30",
                        "--from", "0", "--to", "120", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  {
    CurrentDirectory inBin(VV_BIN_DIR);
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, (char* const*)argv, environ), 0);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The first progress line comes after a tenth of the frames.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (readTextFile(errPath).find("frame ") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130) << readTextFile(errPath);
  EXPECT_NE(readTextFile(errPath).find("stopped"), std::string::npos);
  ASSERT_TRUE(fileExists(path));
  EXPECT_FALSE(fileExists(path + ".part"));
  auto streams = probe(path);
  int frames = std::atoi(streams["video"]["nb_read_frames"].c_str());
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 3600);
  EXPECT_NEAR(std::atof(streams["audio"]["duration"].c_str()), frames / fps, 1.0 / fps);
}
