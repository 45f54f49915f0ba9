// The display under Xvfb with llvmpipe: enumeration, window and context with
// the chosen settings, the GL report in the log, the statistics box, the quit
// keys, and the refused full-screen mode. A test provider stands in for the
// dialog. Each test runs in a process of its own (ctest), so the globals
// start fresh.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>

#include "app/display_modes.h"
#include "app/log.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "demo/demo.h"
#include "platform/events.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// What the provider hands to Screen::init, set by each test.
struct ProvidedSettings {
  // With accept false the provider returns before copying anything else, so the Screen keeps its
  // earlier values. The defaults ask for a 640 x 360 window with no multisampling, no log and no
  // statistics box.
  bool accept = true;
  bool fullscreen = false;
  int width = 640, height = 360;
  int samples = 0;
  unsigned deviceIndex = 0, modeIndex = 0;
  bool createLog = false;
  bool showStats = false;
};
// Each SetUp resets this to the defaults, and provideSettings reads it when Screen::init calls the
// provider, so a test only sets the fields it changes.
ProvidedSettings provided;

// Returns 0 whether or not the settings are accepted; a refusal is told only through s.accepted,
// and ExitInTheDialog shows that init then returns 1. Anisotropy is fixed at 1.0. The log file is
// created here, before init writes the GL report, so the report test expects "log created." at the
// very start.
int provideSettings(Screen& s) {
  s.accepted = provided.accept;
  if (!provided.accept) return 0;
  s.fullscreen = provided.fullscreen;
  s.width = provided.width;
  s.height = provided.height;
  s.samples = provided.samples;
  s.deviceIndex = provided.deviceIndex;
  s.modeIndex = provided.modeIndex;
  s.showStats = provided.showStats;
  s.anisotropy = 1.0f;
  if (provided.createLog) coreLog.createLogFile();
  return 0;
}

// The members are built in order, dir before here, so here can change into dir.path; they are
// destroyed in reverse order, so the old directory comes back before the temporary one goes.
// Core.log therefore lands in the temporary directory.
struct DisplayGl : ::testing::Test {
  TempDir dir;
  CurrentDirectory here{dir.path};
  void SetUp() override {
    // Clearing the captured boxes here lets each test count only the boxes its own calls raised.
    settingsProvider = provideSettings;
    capturedMessages().clear();
    provided = ProvidedSettings();
  }
  // Several tests call shutdown themselves and TearDown calls it again, so shutdown must be
  // harmless on an already shut-down or never-initialised screen.
  void TearDown() override { screen.shutdown(); }
};

// The captured boxes, for failure output.
std::string messagesText() {
  // Each box becomes one "caption: text" line, which is appended to a failed ASSERT so the box
  // that stopped init is shown.
  std::string text;
  for (const CapturedMessage& m : capturedMessages()) text += m.caption + ": " + m.text + "\n";
  return text;
}

int glInteger(GLenum name) {
  // The value starts at -1 so that a query GL rejects, which leaves it untouched, reads as -1 and
  // not as a plausible 0.
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

TEST_F(DisplayGl, EnumerationFindsTheXvfbScreenItsLimitAndFourSampleConfigs) {
  // This test calls enumerateDisplays directly without init, so it starts SDL's video subsystem
  // itself.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  ASSERT_EQ(screen.enumerateDisplays(), 0);
  ASSERT_GE(screen.devices.size(), 1u);
  const DisplayDevice& first = screen.devices[0];
  EXPECT_EQ(first.description, "screen");
  // Xvfb's only mode runs at refresh 0: the desktop mode is offered instead.
  ASSERT_EQ(first.modes.size(), 1u);
  EXPECT_EQ(first.modes[0].label, "1920 x 1080, 32 bpp @ 0 Hz");
  EXPECT_EQ(first.maxAnisotropy, 16.0f);
  ASSERT_FALSE(first.pixelFormats.empty());
  // Every configuration must have 0 or 4 samples, and at least one must have 4; there may be at
  // most 128 of them.
  bool four = false;
  for (const PixelFormatChoice& format : first.pixelFormats) {
    EXPECT_TRUE(format.samples == 0 || format.samples == 4) << format.samples;
    EXPECT_GT(format.format, 0);
    four = four || format.samples == 4;
  }
  EXPECT_TRUE(four);
  EXPECT_LE(first.pixelFormats.size(), 128u);
  EXPECT_TRUE(capturedMessages().empty());
}

// Full screen as the dialog offers it under Xvfb: its one mode, 1920 x 1080.
TEST_F(DisplayGl, FullScreenGivesAWindowOverTheDisplayWithACurrentContext) {
  // 1920 x 1080 is the one mode Xvfb offers, so the drawable must match it exactly. With samples
  // left at 0, GL_SAMPLE_BUFFERS must read 0.
  provided.fullscreen = true;
  provided.width = 1920;
  provided.height = 1080;
  ASSERT_EQ(screen.init(), 0) << messagesText();
  ASSERT_NE(screen.window, nullptr);
  ASSERT_NE(screen.glContext, nullptr);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(screen.window)), "Quib#35 Verivurid v1.0.0.15 (2008/10/19 00:05:19)");
  EXPECT_TRUE(SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(SDL_GetWindowFlags(screen.window) & SDL_WINDOW_SHOWN);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(screen.window, &w, &h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), screen.glContext);
  EXPECT_EQ(glInteger(GL_SAMPLE_BUFFERS), 0);
  EXPECT_TRUE(capturedMessages().empty());

  // Shutdown must clear both handles and leave no context current.
  screen.shutdown();
  EXPECT_EQ(screen.window, nullptr);
  EXPECT_EQ(screen.glContext, nullptr);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(DisplayGl, SampleCountsPickAMatchingConfigOrNone) {
  struct Case {
    int samples;
    int sampleBuffers;
    int glSamples;
  };
  // llvmpipe offers 4 only; 8 (and 2) match no configuration and get none.
  const Case cases[] = {{4, 1, 4}, {8, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  // Every case runs init and then shutdown in the same process, so init must work again after a
  // shutdown. screen.samples keeps the requested count even when no configuration matched: for 8,
  // GL reports 0 buffers while screen.samples stays 8.
  for (const Case& c : cases) {
    provided.samples = c.samples;
    ASSERT_EQ(screen.init(), 0) << c.samples << messagesText();
    EXPECT_EQ(glInteger(GL_SAMPLE_BUFFERS), c.sampleBuffers) << c.samples;
    EXPECT_EQ(glInteger(GL_SAMPLES), c.glSamples) << c.samples;
    EXPECT_EQ(screen.samples, c.samples);
    screen.shutdown();
  }
  EXPECT_TRUE(capturedMessages().empty());
}

TEST_F(DisplayGl, WindowedShowIsCentredByTheUsableArea) {
  provided.width = 640;
  provided.height = 360;
  ASSERT_EQ(screen.init(), 0) << messagesText();
  EXPECT_FALSE(SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN);
  int x = -1, y = -1, w = 0, h = 0;
  SDL_GetWindowPosition(screen.window, &x, &y);
  SDL_GL_GetDrawableSize(screen.window, &w, &h);
  // (1920 - 640) / 2 = 640 and (1080 - 360) / 2 = 360: the window is centred with no border offset
  // under Xvfb.
  EXPECT_EQ(x, (1920 - 640) / 2);
  EXPECT_EQ(y, (1080 - 360) / 2);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(screen.width, 640);
  EXPECT_EQ(screen.height, 360);
}

TEST_F(DisplayGl, RefusedFullScreenModeWarnsOnceAndRunsWindowed) {
  provided.fullscreen = true;
  // Index 5 is past the single mode, so init still returns 0 but raises one warning, clears
  // fullscreen and falls back to the centred 640 x 360 window at 640, 360.
  provided.modeIndex = 5;  // a mode the display does not have
  ASSERT_EQ(screen.init(), 0) << messagesText();
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, "Full screen mode failed");
  EXPECT_EQ(capturedMessages()[0].caption, "Screen::init");
  EXPECT_EQ(capturedMessages()[0].icon, MessageIconWarning);
  EXPECT_FALSE(screen.fullscreen);
  EXPECT_FALSE(SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN);
  int x = -1, y = -1;
  SDL_GetWindowPosition(screen.window, &x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 360);
}

TEST_F(DisplayGl, ExitInTheDialogCreatesNoWindowAndShowsNothing) {
  provided.accept = false;
  // A refused dialog makes init return 1 before any window exists and without showing any box.
  EXPECT_EQ(screen.init(), 1);
  EXPECT_EQ(screen.window, nullptr);
  EXPECT_EQ(screen.glContext, nullptr);
  EXPECT_TRUE(capturedMessages().empty());
  screen.shutdown();  // safe after a partial init
  EXPECT_TRUE(capturedMessages().empty());
}

TEST_F(DisplayGl, ReportWritesTheDriverAfterTheSettings) {
  provided.createLog = true;
  ASSERT_EQ(screen.init(), 0) << messagesText();
  // The stream is buffered, so it is flushed before the file is read.
  coreLog.stream.flush();
  std::string log = readTextFile(dir.file("Core.log"));
  const char* renderer = (const char*)glGetString(GL_RENDERER);
  const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
  ASSERT_NE(renderer, nullptr);
  const char* vendor = (const char*)glGetString(GL_VENDOR);
  ASSERT_NE(vendor, nullptr);
  // The report must begin with the log header, then Renderer, Device Vendor and GL Version, and it
  // must end with the full extension string and a newline.
  std::string expectedStart =
      std::string("log created.\nRenderer: ") + renderer + "\nDevice Vendor: " + vendor + "\nGL Version: ";
  EXPECT_EQ(log.compare(0, expectedStart.size(), expectedStart), 0) << log.substr(0, 200);
  EXPECT_NE(log.find("\nGL Version: 4.5 (Compatibility Profile) Mesa"), std::string::npos);
  EXPECT_NE(log.find("\nGL Shading Language Version: 4.50\n\nSupported Extensions:\n"), std::string::npos);
  std::string tail = std::string("\nSupported Extensions:\n") + extensions + "\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_NE(log.find("GL_EXT_texture_filter_anisotropic"), std::string::npos);
}

// A system that scales the window (Windows, for a process it takes for
// unaware of DPI) hands back a drawable of another size: the show draws at
// that size, and the log says so once.
TEST_F(DisplayGl, ADrawableOfAnotherSizeIsFollowedAndLogged) {
  provided.createLog = true;
  // readDrawableSize is a replaceable hook. The real function is put back before any ASSERT can
  // return early.
  readDrawableSize = [](SDL_Window*, int* width, int* height) {
    *width = 512;
    *height = 288;
  };
  int result = screen.init();
  readDrawableSize = SDL_GL_GetDrawableSize;
  ASSERT_EQ(result, 0) << messagesText();
  EXPECT_EQ(screen.width, 512);
  EXPECT_EQ(screen.height, 288);
  coreLog.stream.flush();
  std::string log = readTextFile(dir.file("Core.log"));
  const std::string line = "\nDrawable size: 512x288 (asked for 640x360)\n";
  size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log.substr(0, 300);
  // Searching again from one past the first match finds only a second copy, so the line must
  // appear exactly once.
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged twice";
}

TEST_F(DisplayGl, NoLogNoFile) {
  ASSERT_EQ(screen.init(), 0) << messagesText();
  // Without createLog nothing calls createLogFile, so Core.log must be absent or empty.
  EXPECT_TRUE(readBinaryFile(dir.file("Core.log")).empty());
}

TEST_F(DisplayGl, StatsBoxAtShutdownReportsTheAverageRate) {
  struct Case {
    uint32_t frames;
    float time;
    const char* text;
  };
  // A time of 0 gives 0 FPS even with 12 frames; 2460 frames over 82 seconds gives 30.
  const Case cases[] = {
      {0, 0.0f, "Average framerate: 0 FPS.\n\nThank you for watching!\n"},
      {12, 0.0f, "Average framerate: 0 FPS.\n\nThank you for watching!\n"},
      {2460, 82.0f, "Average framerate: 30 FPS.\n\nThank you for watching!\n"},
  };
  for (const Case& c : cases) {
    provided.showStats = true;
    ASSERT_EQ(screen.init(), 0) << messagesText();
    // The counters are set after init, so whatever init leaves there has no effect. The boxes are
    // cleared just before shutdown, so only the Stats box is counted.
    demo.frameCount = c.frames;
    demo.time = c.time;
    capturedMessages().clear();
    screen.shutdown();
    ASSERT_EQ(capturedMessages().size(), 1u);
    EXPECT_EQ(capturedMessages()[0].text, c.text);
    EXPECT_EQ(capturedMessages()[0].caption, "Stats");
    EXPECT_EQ(capturedMessages()[0].icon, MessageIconInformation);
  }
  // With showStats false, shutdown must show no box at all.
  provided.showStats = false;
  ASSERT_EQ(screen.init(), 0) << messagesText();
  capturedMessages().clear();
  screen.shutdown();
  EXPECT_TRUE(capturedMessages().empty());
}

TEST_F(DisplayGl, EscapeAndCloseQuitWithCodeZeroOtherKeysDoNothing) {
  ASSERT_EQ(screen.init(), 0) << messagesText();
  // The events carry this window's ID so that windowProc treats them as its own.
  Uint32 id = SDL_GetWindowID(screen.window);
  struct Case {
    const char* what;
    SDL_Event event;
    bool quits;
  };
  std::vector<Case> cases;
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  e.key.windowID = id;
  e.key.keysym.sym = SDLK_ESCAPE;
  cases.push_back({"Esc", e, true});
  e.key.keysym.sym = SDLK_SPACE;
  cases.push_back({"Space", e, false});
  e.key.keysym.sym = SDLK_RETURN;
  cases.push_back({"Return", e, false});
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = id;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  cases.push_back({"close", e, true});
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  cases.push_back({"focus lost", e, false});
  SDL_zero(e);
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_ESCAPE;
  // After SDL_zero the key-up keeps window ID 0; releasing Esc must not quit, only pressing it.
  cases.push_back({"Esc released", e, false});

  for (const Case& c : cases) {
    SDL_Event drain;
    // The queue is drained first so that events left over from init or an earlier case cannot
    // count as a quit.
    while (pollEvent(&drain)) {
    }
    screen.windowProc(c.event);
    // The code starts at -1, so a 0 afterwards shows that the quit event set it.
    int code = -1;
    bool quit = false;
    while (pollEvent(&drain)) quit = quit || isQuitEvent(drain, &code);
    EXPECT_EQ(quit, c.quits) << c.what;
    if (c.quits) {
      EXPECT_EQ(code, 0) << c.what;
    }
  }
  // The window stays until shutdown.
  EXPECT_NE(screen.window, nullptr);
}

}  // namespace
