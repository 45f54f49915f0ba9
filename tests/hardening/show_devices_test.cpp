// The whole show, started as the show starts (settings, window, sound, loading,
// the message loop until the timeline ends), without a usable sound output:
// no device at all, each output method forced to a backend that is absent,
// and "No Sound". It must play to its end with exit code 0, show exactly the
// boxes the sound layer owes the user, and never hang.
//
// The absent backends are made absent for real: the sound servers' sockets
// point at nothing and ALSA reads a configuration that does not exist, so the
// cases mean the same on a machine that does have sound. A clock that steps a
// fixed amount per reading carries the show through its 246 s in a few hundred
// frames; an alarm ends a run that hangs.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <string>

#include "app/message_loop.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "audio/output_methods.h"
#include "audio/output_methods_linux.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "platform/counter.h"
#include "resources/loader.h"
#include "tests/support/message_capture.h"
#include "tests/support/small_show_settings.h"
#include "tests/support/temp_dir.h"

namespace {

// 0.2 s of show time per reading of the counter, from any thread. The rate is
// SDL's own: the show's clock took it when the globals were built.
std::atomic<int64_t> ticks{0};
bool sdlRate(int64_t* perSecond) {
  *perSecond = (int64_t)SDL_GetPerformanceFrequency();
  return true;
}
bool stepFifthOfASecond(int64_t* now) {
  int64_t step = (int64_t)SDL_GetPerformanceFrequency() / 5;
  *now = ticks.fetch_add(step) + step;
  return true;
}
const CounterSource steppingClock = {sdlRate, stepFifthOfASecond};

int chosenOutput = OutputNoSound;
int provideSmallWindow(Screen& s) {
  acceptSmallShowSettings(s, chosenOutput);
  return 0;
}

struct DeviceCase {
  const char* name;
  int outputType;
  // The box Sound::init shows, or null for none. The autodetected output may
  // fail at either of two steps, depending on which backends SDL can load.
  const char* text;
  const char* otherText;
};

// Test titles show the case's name, not its bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

std::string boxes() {
  std::string text;
  for (const CapturedMessage& m : capturedMessages()) text += m.caption + ": " + m.text + "\n";
  return text;
}

class ShowWithoutSound : public ::testing::TestWithParam<DeviceCase> {};

}  // namespace

TEST_P(ShowWithoutSound, PlaysItsWholeTimelineAndShowsOnlyTheSoundBox) {
  const DeviceCase& c = GetParam();
  TempDir runtime;
  // No server answers and no sound card is configured.
  setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
  setenv("PULSE_SERVER", ("unix:" + runtime.file("no-pulse")).c_str(), 1);
  setenv("PIPEWIRE_REMOTE", runtime.file("no-pipewire").c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("JACK_DEFAULT_SERVER", "verivurid-absent", 1);
  setenv("ALSA_CONFIG_PATH", runtime.file("no-alsa.conf").c_str(), 1);
  unsetenv("SDL_AUDIODRIVER");

  alarm(600);  // a hang ends the program, and the test with it
  ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
  setCounterSource(&steppingClock);
  settingsProvider = provideSmallWindow;
  chosenOutput = c.outputType;
  capturedMessages().clear();

  ASSERT_EQ(screen.init(), 0) << boxes();
  int soundResult = sound.init();
  ASSERT_EQ(demo.init(), 0) << boxes();
  int exitCode = runMessageLoop();
  if (sound.ready) sound.stop();
  demo.releaseGlObjects();
  screen.shutdown();
  setCounterSource(nullptr);
  alarm(0);

  EXPECT_EQ(exitCode, 0);
  EXPECT_GT(demo.time, demo.showLength);
  EXPECT_GT(demo.frameCount, 300u);
  if (!c.text) {
    EXPECT_EQ(soundResult, 0);
    EXPECT_TRUE(sound.ready);  // decoded and analysed on the clock
    EXPECT_TRUE(capturedMessages().empty()) << boxes();
    return;
  }
  EXPECT_EQ(soundResult, 1);
  EXPECT_FALSE(sound.ready);
  ASSERT_EQ(capturedMessages().size(), 1u) << boxes();
  const CapturedMessage& box = capturedMessages()[0];
  EXPECT_EQ(box.caption, "Sound::init");
  EXPECT_EQ(box.icon, MessageIconError);
  if (c.otherText)
    EXPECT_TRUE(box.text == c.text || box.text == c.otherText) << box.text;
  else
    EXPECT_EQ(box.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ShowWithoutSound,
    ::testing::Values(
        DeviceCase{"NoDeviceAtAll", OutputAutodetect, "Error initializing output device.",
                   "The audio subsystem could not be started."},
        DeviceCase{"PulseAudioAbsent", OutputPulseAudio, "Error initializing output device.", nullptr},
        DeviceCase{"PipeWireAbsent", OutputPipeWire, "Error initializing output device.", nullptr},
        DeviceCase{"AlsaWithoutCards", OutputAlsa, "Error initializing output device.", nullptr},
        DeviceCase{"JackAbsent", OutputJack, "Error initializing output device.", nullptr},
        DeviceCase{"NoSound", OutputNoSound, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });
