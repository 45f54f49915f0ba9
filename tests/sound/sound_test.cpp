// Sound through the show's own path: archive, init, play, update, readSpectrum,
// with the fixed clock; its failures; and the output staying on the clock.
#include "audio/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/log.h"
#include "app/screen.h"
#include "app/timer.h"
#include "audio/output_methods.h"
#include "audio/sound_errors.h"
#include "resources/loader.h"
#include "tests/sound/sound_fixtures.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

namespace {

const int kRate = 44100;

// A temporary folder holding data.zip (opened by the global Loader) and Core.log.
struct SoundFixture : ::testing::Test {
  TempDir dir;
  CurrentDirectory cwd{dir.path};

  void SetUp() override {
    installFixedClock();
    setFixedClockSeconds(100.0);
    capturedMessages().clear();
    screen.outputType = OutputNoSound;
    screen.soundDriver = -1;
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  void TearDown() override {
    uninstallFixedClock();
    if (coreLog.enabled) {
      coreLog.stream.close();
      coreLog.enabled = false;
    }
  }
  void archive(const std::vector<std::pair<std::string, Bytes>>& items) {
    ASSERT_TRUE(writeArchive(dir.file("data.zip"), items));
    ASSERT_EQ(loader.open("data.zip"), 0);
  }
  void musicArchive(const std::vector<float>& stereo) {
    Bytes ogg = encodeOggVorbis(stereo, 2, kRate);
    ASSERT_FALSE(ogg.empty());
    archive({{soundTrackPath, ogg}});
  }
};

float band1At(Sound& s, double showSeconds) {
  setFixedClockSeconds(100.0 + showSeconds);
  s.update();
  return s.readSpectrum()[1];
}

TEST_F(SoundFixture, KicksRiseAboveTheBeatLevelOnTheShowClock) {
  musicArchive(kickTrack(6.0, 0.5, kRate));
  Sound s;
  ASSERT_EQ(s.init(), 0);
  Timer clock;
  clock.restart();
  s.play();  // as Demo::init does: right after the clock restarts
  for (int kick = 0; kick < 12; ++kick) {
    double at = kick * 0.5;
    EXPECT_GT(band1At(s, at + 0.030), 0.3f) << "kick at " << at;
    EXPECT_GT(band1At(s, at + 0.080), 0.3f) << "kick at " << at;
    EXPECT_LT(band1At(s, at + 0.400), 0.3f) << "between kicks after " << at;
  }
  EXPECT_TRUE(capturedMessages().empty());
}

TEST_F(SoundFixture, TheSpectrumFollowsTheClockAcrossALongGap) {
  // A frame that takes seconds (or "No Sound" after a stall) must not leave the
  // analysis behind: the stream jumps instead of decoding its way there.
  musicArchive(kickTrack(20.0, 0.5, kRate));
  Sound s;
  ASSERT_EQ(s.init(), 0);
  s.play();
  EXPECT_GT(band1At(s, 0.03), 0.3f);
  EXPECT_GT(band1At(s, 15.03), 0.3f);
  EXPECT_LT(band1At(s, 15.4), 0.3f);
  EXPECT_GT(band1At(s, 15.53), 0.3f);
  EXPECT_LT(band1At(s, 25.0), 1e-6f);  // past the end: silence
  EXPECT_TRUE(capturedMessages().empty());
}

TEST_F(SoundFixture, NothingIsReadBeforePlayOrWhileNotReady) {
  musicArchive(kickTrack(2.0, 0.5, kRate));
  Sound s;
  ASSERT_EQ(s.init(), 0);
  setFixedClockSeconds(100.03);
  float* bands = s.readSpectrum();  // not started: nothing heard yet
  for (int k = 0; k < spectrumBands; ++k) ASSERT_EQ(bands[k], 0.0f);
  Sound never;
  EXPECT_EQ(never.readSpectrum(), never.leftSpectrum);
  never.play();
  never.update();
  never.stop();
  EXPECT_FALSE(never.ready);
}

TEST_F(SoundFixture, FailuresAreReportedOnceAndLeaveTheShowSilentWithAFlatSpectrum) {
  Bytes good = encodeOggVorbis(kickTrack(1.0, 0.5, kRate), 2, kRate);
  Bytes noise(4000);
  srand(6);
  for (unsigned char& b : noise) b = (unsigned char)(rand() & 0xff);
  Bytes cut(good.begin(), good.begin() + 300);
  std::vector<float> quadPcm(4 * 4410, 0.1f);
  Bytes quad = encodeOggVorbis(quadPcm, 4, kRate);

  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Bytes>> items;
    int outputType;
    const char* driver;  // SDL_AUDIODRIVER for this case, or null
    const char* text;    // the message box's text, or null for none
    const char* logLine;  // non-empty: the log says " sound init: no data."
  } cases[] = {
      {"missing track", {{"textures/x.png", Bytes(10, 1)}}, OutputNoSound, nullptr, nullptr, "yes"},
      {"empty track", {{soundTrackPath, Bytes()}}, OutputNoSound, nullptr, nullptr, "yes"},
      {"noise for a track", {{soundTrackPath, noise}}, OutputNoSound, nullptr, "Unsupported file or audio format.", ""},
      {"track cut in its headers", {{soundTrackPath, cut}}, OutputNoSound, nullptr,
       "Unsupported file or audio format.", ""},
      {"four channels", {{soundTrackPath, quad}}, OutputNoSound, nullptr, "Unsupported file or audio format.", ""},
      {"output fails to open", {{soundTrackPath, good}}, OutputAutodetect, "disk",
       "Error initializing output device.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive(c.items);
    ASSERT_EQ(coreLog.createLogFile(), 0);
    capturedMessages().clear();
    screen.outputType = c.outputType;
    if (c.driver) {
      setenv("SDL_AUDIODRIVER", c.driver, 1);
      setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw", 1);
    }
    {
      Sound s;
      EXPECT_EQ(s.init(), 1);
      EXPECT_FALSE(s.ready);
      if (c.text) {
        ASSERT_EQ(capturedMessages().size(), 1u);
        EXPECT_EQ(capturedMessages()[0].text, c.text);
        EXPECT_EQ(capturedMessages()[0].caption, "Sound::init");
        EXPECT_EQ(capturedMessages()[0].icon, MessageIconError);
      } else {
        EXPECT_TRUE(capturedMessages().empty());
      }
      // The show goes on: Sound does nothing and reads flat.
      setFixedClockSeconds(100.0);
      s.play();
      setFixedClockSeconds(102.5);
      s.update();
      float* bands = s.readSpectrum();
      for (int k = 0; k < spectrumBands; ++k) ASSERT_EQ(bands[k], 0.0f);
      s.stop();
      EXPECT_EQ(capturedMessages().size(), c.text ? 1u : 0u);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    coreLog.stream.close();
    coreLog.enabled = false;
    std::string log = readTextFile(dir.file("Core.log"));
    EXPECT_EQ(log.find(" sound init: no data.\n") != std::string::npos, c.logLine[0] != 0) << log;
  }
}

}  // namespace

namespace {

// The output as a device would take it: buffers of `bufferFrames` handed over
// at the device's own pace, which is `pace` times real time (SDL's dummy and
// disk devices run about 1% fast), the show clock moving in step.
struct DeviceRun {
  std::vector<float> heard;  // everything handed over, in order
  std::vector<double> heardAt;  // show seconds at which each handed buffer starts being heard
};

DeviceRun runDevice(Sound& s, double seconds, double pace, int bufferFrames, double stallAt = -1, double stall = 0) {
  DeviceRun run;
  const int rate = s.system->spec.freq;
  const double latency = (double)s.system->spec.samples / rate;
  std::vector<float> buffer((size_t)bufferFrames * 2);
  double t = 0.0;
  bool stalled = false;
  while (t < seconds) {
    if (!stalled && stallAt >= 0 && t >= stallAt) {
      t += stall;  // the device took nothing for a while, and the show did not run either
      stalled = true;
    }
    setFixedClockSeconds(100.0 + t);
    s.update();
    int64_t ticks = (int64_t)((100.0 + t) * 1e9 + 0.5);
    s.fillOutput(buffer.data(), bufferFrames, ticks);
    run.heardAt.push_back(t + latency);
    run.heard.insert(run.heard.end(), buffer.begin(), buffer.end());
    t += (double)bufferFrames / rate / pace;
  }
  return run;
}

// When each click was heard, in show seconds, in the order heard.
std::vector<double> heardClicks(const DeviceRun& run, int bufferFrames, int rate) {
  std::vector<double> heard;
  long long from = 0;
  for (;;) {
    long long onset = findOnset(run.heard, from, 0.5f);
    if (onset < 0) break;
    size_t buffer = (size_t)(onset / bufferFrames);
    heard.push_back(run.heardAt[buffer] + (double)(onset % bufferFrames) / rate);
    from = onset + rate / 10;
  }
  return heard;
}

// The track's clicks (first, first + period, ...) before `until`, leaving out
// those in [gapFrom, gapTo): where each must be heard on the show clock.
std::vector<double> clicksDue(double first, double period, double until, double gapFrom = 0, double gapTo = 0) {
  std::vector<double> due;
  for (double at = first; at < until; at += period)
    if (at < gapFrom || at >= gapTo) due.push_back(at);
  return due;
}

// Each heard click against the one due in its place: no folding onto the
// nearest click, so music that runs whole clicks early or late shows.
void expectClicksAt(const std::vector<double>& heard, const std::vector<double>& due) {
  ASSERT_EQ(heard.size(), due.size());
  for (size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], due[i], 0.010) << "click " << i;
}

struct OutputFixture : SoundFixture {
  // Opens SDL's dummy device, starts the music, and takes the device's place:
  // the test hands the buffers over itself, on the fixed clock.
  void start(Sound& s, double seconds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    musicArchive(clickTrack(seconds, 0.25, 0.5, kRate));
    screen.outputType = OutputAutodetect;
    ASSERT_EQ(s.init(), 0);
    ASSERT_NE(s.system->device, 0u);
    setFixedClockSeconds(100.0);
    s.play();
    SDL_PauseAudioDevice(s.system->device, 1);  // from here on no callback runs but ours
  }
};

TEST_F(OutputFixture, ClicksAreHeardOnTheShowClockWhateverTheDevicePace) {
  for (double pace : {1.0, 1.01, 0.99, 1.025}) {
    SCOPED_TRACE(pace);
    Sound s;
    start(s, 30.0);
    DeviceRun run = runDevice(s, 29.0, pace, 1024);
    expectClicksAt(heardClicks(run, 1024, s.system->spec.freq), clicksDue(0.25, 0.5, 29.0));
  }
}

// The device and the show stall from 3.1 s to 5.3 s: the clicks due then are
// never heard, and the next one heard is the one due at 5.75 s. Music that
// resumed where it stopped would put the 3.25 s click at 5.45 s.
TEST_F(OutputFixture, AfterAStallTheMusicSkipsToTheClock) {
  Sound s;
  start(s, 12.0);
  DeviceRun run = runDevice(s, 10.0, 1.0, 1024, 3.1, 2.2);
  expectClicksAt(heardClicks(run, 1024, s.system->spec.freq), clicksDue(0.25, 0.5, 10.0, 3.1, 5.3));
  EXPECT_TRUE(capturedMessages().empty());
}

// The preview's seeks: after playing a while, playFrom moves the show clock's
// origin; the clicks are then heard on the new show time, whether the new
// time is behind what was decoded, still held, or far ahead.
TEST_F(OutputFixture, AfterASeekTheMusicIsHeardFromTheNewTime) {
  const struct {
    const char* label;
    double playFirst, seekTo;
  } cases[] = {{"back past the decoded frames", 6.0, 1.3}, {"back within them", 3.0, 2.2}, {"far ahead", 1.0, 8.1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Sound s;
    start(s, 12.0);
    runDevice(s, c.playFirst, 1.0, 1024);
    const double clock = 100.0 + c.playFirst + 1.0;
    setFixedClockSeconds(clock);
    SDL_LockAudioDevice(s.system->device);  // no callback of the device's own may slip in
    s.playFrom(c.seekTo);
    SDL_PauseAudioDevice(s.system->device, 1);
    SDL_UnlockAudioDevice(s.system->device);
    const int rate = s.system->spec.freq, frames = 1024;
    const double latency = (double)s.system->spec.samples / rate;
    DeviceRun run;
    std::vector<float> buffer((size_t)frames * 2);
    for (double t = 0.0; t < 3.0; t += (double)frames / rate) {
      setFixedClockSeconds(clock + t);
      s.update();
      s.fillOutput(buffer.data(), frames, (int64_t)((clock + t) * 1e9 + 0.5));
      run.heardAt.push_back(c.seekTo + t + latency);
      run.heard.insert(run.heard.end(), buffer.begin(), buffer.end());
    }
    // Heard from the seek's time on (after one device buffer): the clicks due
    // before it never sound, and the first heard is the first due after it.
    expectClicksAt(heardClicks(run, frames, rate), clicksDue(0.25, 0.5, c.seekTo + 3.0, 0.0, c.seekTo + latency));
  }
  EXPECT_TRUE(capturedMessages().empty());
}

}  // namespace
