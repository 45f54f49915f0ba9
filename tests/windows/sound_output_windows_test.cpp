// The Windows build's sound output methods, through Sound::init as the show
// runs it, on the show's own soundtrack: each of the dialog's six codes takes
// its route. SDL's own choice, DirectSound and Windows Multimedia reach a
// device open on SDL's backend of that name; OpenAL and ASIO, which this
// build has no output for, fail as a missing output does (the box, then a
// silent show on the clock); "No Sound" opens nothing and still follows the
// music on the clock. The device open is the test's: a fresh Wine prefix has
// no sound device, and which backend was asked is what each route decides.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/screen.h"
#include "audio/audio_output.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "resources/loader.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/message_capture.h"

namespace {

// The backend SDL had when the show asked for a device; empty when none was asked.
std::string askedBackend;
int opens = 0;  // the output asks twice: with changes to the format allowed, then without

SDL_AudioDeviceID refuseDevice(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int) {
  const char* driver = SDL_GetCurrentAudioDriver();
  askedBackend = driver ? driver : "(none)";
  ++opens;
  SDL_SetError("no sound device in this test");
  return 0;
}

bool anyBand(const float* bands) {
  for (int k = 0; k < spectrumBands; ++k)
    if (bands[k] != 0.0f) return true;
  return false;
}

TEST(WindowsSoundOutput, EachMethodTakesItsRoute) {
  ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
  installFixedClock();
  openAudioDevice = refuseDevice;
  screen.soundDriver = -1;
  // SDL's own choice of backend, asked before any Sound exists.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  const std::string sdlChoice = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "(none)";
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::printf("SDL's own choice of backend here: %s\n", sdlChoice.c_str());

  struct Case {
    const char* text;        // the dialog's text for the method
    int outputType;          // its code
    const char* backend;     // SDL's backend the device is asked of; "" for SDL's own choice; null: none asked
    bool fails;              // the "Sound::init" box, then a silent show
  } cases[] = {
      {"Auto detect best method", 0, "", true},
      {"DirectSound", 6, "directsound", true},
      {"Windows Multimedia", 7, "winmm", true},
      {"OpenAL 1.1+", 8, nullptr, true},
      {"ASIO", 10, nullptr, true},
      {"No Sound", 2, nullptr, false},
  };
  ASSERT_EQ(outputMethodCount, 6);
  for (int i = 0; i < outputMethodCount; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(outputMethods[i].text, c.text);
    EXPECT_EQ(outputMethods[i].outputType, c.outputType);

    askedBackend.clear();
    opens = 0;
    capturedMessages().clear();
    screen.outputType = c.outputType;
    Sound sound;
    EXPECT_EQ(sound.init(), c.fails ? 1 : 0);
    EXPECT_EQ(opens > 0, c.backend != nullptr);
    if (c.backend) {
      EXPECT_EQ(askedBackend, c.backend[0] ? std::string(c.backend) : sdlChoice);
    }
    if (c.fails) {
      ASSERT_EQ(capturedMessages().size(), 1u);
      EXPECT_EQ(capturedMessages()[0].text, "Error initializing output device.");
      EXPECT_EQ(capturedMessages()[0].caption, "Sound::init");
    } else {
      EXPECT_TRUE(capturedMessages().empty());
    }

    // The show goes on, on its clock: the music's spectrum when it was read,
    // flat when the output failed. The second from 30 s on is never silent.
    setFixedClockSeconds(100.0);
    sound.play();
    bool heard = false;
    for (double t = 30.0; t < 31.0; t += 0.05) {
      setFixedClockSeconds(100.0 + t);
      sound.update();
      heard = heard || anyBand(sound.readSpectrum());
    }
    EXPECT_EQ(heard, !c.fails);
    sound.stop();
  }
  openAudioDevice = SDL_OpenAudioDevice;
  uninstallFixedClock();
}

}  // namespace
