// A machine without X: SDL falls back to its offscreen driver, which has no
// GLX. The show must stop with a clear message, never crash: the enumeration
// reports the missing framebuffer-config interface, and GLEW (which needs a
// GLX display) reports its own error when a window gets that far.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdlib>

#include "app/log.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VV_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VV_LEAK_CHECKED 1
#endif
#ifdef VV_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Mesa's offscreen (EGL) driver keeps its option strings for the life of the
// process but is unloaded before the leak check, so LeakSanitizer cannot name
// the library and no suppression can match it: in the sanitizer build the
// leak check leaves out what is allocated while these tests run.
struct DriverLeaksIgnored {
#ifdef VV_LEAK_CHECKED
  DriverLeaksIgnored() { __lsan_disable(); }
  ~DriverLeaksIgnored() { __lsan_enable(); }
#endif
};

// Before SDL starts: what a session without DISPLAY gets.
const int offscreenChosen = (setenv("SDL_VIDEODRIVER", "offscreen", 1), unsetenv("DISPLAY"), 0);

bool providerCalled = false;
int acceptSettings(Screen& s) {
  providerCalled = true;
  s.accepted = true;
  return 0;
}

TEST(DisplayWithoutX, InitStopsAtTheEnumerationWithTheRequiredExtension) {
  [[maybe_unused]] DriverLeaksIgnored driver;
  settingsProvider = acceptSettings;
  capturedMessages().clear();
  EXPECT_EQ(screen.init(), 1);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, "Extension GLX_SGIX_fbconfig is required.");
  EXPECT_EQ(capturedMessages()[0].caption, "Init error");
  EXPECT_EQ(capturedMessages()[0].icon, MessageIconError);
  EXPECT_FALSE(providerCalled);
  EXPECT_EQ(screen.window, nullptr);
  screen.shutdown();
}

TEST(DisplayWithoutX, GlewFailureIsReportedAndLogged) {
  [[maybe_unused]] DriverLeaksIgnored driver;
  TempDir dir;
  CurrentDirectory here(dir.path);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  ASSERT_EQ(coreLog.createLogFile(), 0);
  screen.fullscreen = false;
  screen.width = 320;
  screen.height = 200;
  capturedMessages().clear();
  ASSERT_EQ(screen.createWindowAndContext(), 0) << SDL_GetError();
  EXPECT_EQ(screen.startExtensionLoader(), 1);
  const std::string glewText = (const char*)glewGetErrorString(GLEW_ERROR_NO_GLX_DISPLAY);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, glewText);
  EXPECT_EQ(capturedMessages()[0].caption, "Extension error");
  EXPECT_EQ(capturedMessages()[0].icon, MessageIconError);
  coreLog.stream.flush();
  EXPECT_EQ(readTextFile(dir.file("Core.log")), "log created.\nGLEW error: " + glewText + "\n");
  screen.shutdown();
  EXPECT_EQ(screen.window, nullptr);
  EXPECT_EQ(screen.glContext, nullptr);
}

}  // namespace
