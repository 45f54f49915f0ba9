// Which modes are offered and how they read, where the window goes, the
// statistics text, GL version parsing and the window icon.
#include <gtest/gtest.h>

#include <cmath>

#include "app/display_modes.h"
#include "app/screen.h"
#include "app/window_icon.h"
#include "tests/dialog/screen_fixture.h"

namespace {

SDL_DisplayMode mode(Uint32 format, int w, int h, int refresh) { return fixtureMode(w, h, refresh, format); }

TEST(DisplayModes, LabelReadsLikeTheDialogShowsIt) {
  EXPECT_EQ(modeLabel(1024, 768, 60), "1024 x 768, 32 bpp @ 60 Hz");
  EXPECT_EQ(modeLabel(1920, 1080, 0), "1920 x 1080, 32 bpp @ 0 Hz");
  EXPECT_EQ(modeLabel(2560, 1440, 100), "2560 x 1440, 32 bpp @ 100 Hz");
}

TEST(DisplayModes, OnlyFourBytePixelsAtFiftyNineToHundredHertzAreOffered) {
  struct Case {
    Uint32 format;
    int refresh;
    bool offered;
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_RGB888, 60, true},    {SDL_PIXELFORMAT_RGB888, 100, true},
      {SDL_PIXELFORMAT_ARGB8888, 85, true},  {SDL_PIXELFORMAT_RGB888, 59, true},
      {SDL_PIXELFORMAT_RGB888, 58, false},
      {SDL_PIXELFORMAT_RGB888, 101, false},  {SDL_PIXELFORMAT_RGB888, 0, false},
      {SDL_PIXELFORMAT_RGB565, 60, false},   {SDL_PIXELFORMAT_RGB24, 60, false},
      {SDL_PIXELFORMAT_INDEX8, 60, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isOfferedMode(mode(c.format, 1024, 768, c.refresh)), c.offered)
        << SDL_GetPixelFormatName(c.format) << " @ " << c.refresh;
  }
}

// The Win32 mode list gives bits per pixel; only its 32-bit modes at 59 to
// 100 Hz may be offered, and SDL must be able to find the mode again.
TEST(DisplayModes, Win32ModeFiguresBecomeSdlModes) {
  struct Case {
    int bits;
    int frequency;
    bool offered;
  };
  const Case cases[] = {{32, 60, true},  {32, 100, true}, {32, 59, true},  {32, 58, false}, {32, 101, false},
                        {24, 60, false}, {16, 75, false}, {15, 75, false}, {8, 60, false},
                        {4, 60, false},  {0, 60, false}};
  for (const Case& c : cases) {
    SDL_DisplayMode made = displayModeOf(1280, 1024, c.bits, c.frequency);
    EXPECT_EQ(isOfferedMode(made), c.offered) << c.bits << " bits @ " << c.frequency;
    EXPECT_EQ(made.w, 1280);
    EXPECT_EQ(made.h, 1024);
    EXPECT_EQ(made.refresh_rate, c.frequency);
  }
  // What SDL's own Windows mode list calls a 32-bit mode.
  EXPECT_EQ(displayModeOf(800, 600, 32, 60).format, (Uint32)SDL_PIXELFORMAT_RGB888);
}

TEST(DisplayModes, OfferedModesKeepSdlOrderAndFallBackToTheDesktop) {
  SDL_DisplayMode desktop = mode(SDL_PIXELFORMAT_RGB888, 1920, 1080, 0);
  std::vector<SDL_DisplayMode> all = {mode(SDL_PIXELFORMAT_RGB888, 1920, 1080, 144),
                                      mode(SDL_PIXELFORMAT_RGB888, 1920, 1080, 60),
                                      mode(SDL_PIXELFORMAT_RGB565, 1280, 720, 60),
                                      mode(SDL_PIXELFORMAT_RGB888, 1280, 720, 75)};
  std::vector<DisplayMode> offered = offeredModes(all, desktop, true);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].label, "1920 x 1080, 32 bpp @ 60 Hz");
  EXPECT_EQ(offered[1].label, "1280 x 720, 32 bpp @ 75 Hz");
  EXPECT_EQ(offered[1].mode.refresh_rate, 75);

  // Xvfb: one mode at refresh 0. The desktop mode stands in, so the show can start.
  offered = offeredModes({desktop}, desktop, true);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].label, "1920 x 1080, 32 bpp @ 0 Hz");
  EXPECT_EQ(offered[0].mode.w, 1920);

  EXPECT_TRUE(offeredModes({}, desktop, false).empty());
}

// A 59.94 Hz panel reports every mode at 59 Hz: all of them are listed, not
// only the desktop mode standing in.
TEST(DisplayModes, AFiftyNineHertzPanelListsAllItsModes) {
  SDL_DisplayMode desktop = mode(SDL_PIXELFORMAT_RGB888, 1920, 1080, 59);
  std::vector<SDL_DisplayMode> all = {desktop, mode(SDL_PIXELFORMAT_RGB888, 1600, 900, 59),
                                      mode(SDL_PIXELFORMAT_RGB888, 1280, 720, 59)};
  std::vector<DisplayMode> offered = offeredModes(all, desktop, true);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].label, "1920 x 1080, 32 bpp @ 59 Hz");
  EXPECT_EQ(offered[2].label, "1280 x 720, 32 bpp @ 59 Hz");
}

TEST(WindowPlacement, CentresByTheUsableAreasRightAndBottomEdges) {
  struct Case {
    SDL_Rect display, usable;
    int width, height;
    WindowBorders borders;
    int x, y;
  };
  const WindowBorders none;
  const WindowBorders frame = {1, 30, 1, 1};
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1024, 768, none, 448, 156},
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1024, 768, frame, 447, 140},
      // A panel at the top: the bottom edge, not the usable height, places it.
      {{0, 0, 1920, 1080}, {0, 32, 1920, 1048}, 1024, 768, none, 448, 156},
      // Smaller than the window (or equal): 0 on that axis, may extend past it.
      {{0, 0, 800, 600}, {0, 0, 800, 600}, 1024, 768, frame, 0, 0},
      {{0, 0, 1024, 1080}, {0, 0, 1024, 1080}, 1024, 768, none, 0, 156},
      // Truncation toward zero: (1030 - 1035) / 2 is -2, not -3.
      {{0, 0, 1030, 800}, {0, 0, 1030, 800}, 1024, 768, {0, 0, 11, 0}, -2, 16},
      // A second display to the right: the same place on that display.
      {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 1024, 768, none, 1920 + 128, 128},
  };
  for (const Case& c : cases) {
    SDL_Point corner = windowPlacement(c.display, c.usable, c.width, c.height, c.borders);
    EXPECT_EQ(corner.x, c.x) << c.usable.w << "x" << c.usable.h << " for " << c.width << "x" << c.height;
    EXPECT_EQ(corner.y, c.y) << c.usable.w << "x" << c.usable.h << " for " << c.width << "x" << c.height;
  }
}

TEST(StatsText, AverageFramerateInDefaultStreamFormatting) {
  struct Case {
    uint32_t frames;
    float time;
    const char* rate;
  };
  const Case cases[] = {
      {0, 0.0f, "0"},       {480, 16.0f, "30"},      {1000, 3.0f, "333.333"},
      {100, 0.0f, "0"},     {100, -1.0f, "0"},       {7, 246.0f, "0.0284553"},
      {4000000000u, 2.0f, "2e+09"},  // the count is unsigned
  };
  for (const Case& c : cases) {
    EXPECT_EQ(averageFramerateText(c.frames, c.time),
              std::string("Average framerate: ") + c.rate + " FPS.\n\nThank you for watching!\n");
  }
}

TEST(GlVersion, ParsedLikeScanfMajorDotMinor) {
  struct Case {
    const char* text;
    bool ok;
    int major, minor;
  };
  const Case cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", true, 4, 5},
      {"2.1 Mesa 7.0", true, 2, 1},
      {"4.50", true, 4, 50},
      {"1.20 NVIDIA via Cg compiler", true, 1, 20},
      {"OpenGL ES 3.2 Mesa 22.3.6", true, 3, 2},
      {"OpenGL ES GLSL ES 3.20", true, 3, 20},
      {"OpenGL ES", false, 0, 0},
      {"OpenGL 3.2", false, 0, 0},
      {"3", false, 0, 0},
      {"", false, 0, 0},
      {nullptr, false, 0, 0},
  };
  for (const Case& c : cases) {
    int major = 0, minor = 0;
    EXPECT_EQ(parseVersionPair(c.text, &major, &minor), c.ok) << (c.text ? c.text : "(null)");
    if (c.ok) {
      EXPECT_EQ(major, c.major);
      EXPECT_EQ(minor, c.minor);
    }
  }
}

TEST(GlExtensions, WholeNamesOnly) {
  const char* list = "GL_ARB_shading_language_1000 GL_EXT_a GL_ARB_shading_language_100";
  EXPECT_TRUE(hasExtensionName(list, "GL_ARB_shading_language_100"));
  EXPECT_TRUE(hasExtensionName(list, "GL_EXT_a"));
  EXPECT_FALSE(hasExtensionName("GL_ARB_shading_language_1000", "GL_ARB_shading_language_100"));
  EXPECT_FALSE(hasExtensionName("XGL_EXT_a", "GL_EXT_a"));
  EXPECT_FALSE(hasExtensionName(nullptr, "GL_EXT_a"));
  EXPECT_FALSE(hasExtensionName(list, ""));
}

TEST(WindowIcon, AmberMarkOnADarkTileWithTransparentCorners) {
  const int size = 64;
  std::vector<uint32_t> pixels = windowIconPixels(size);
  ASSERT_EQ(pixels.size(), (size_t)size * size);
  auto at = [&](int x, int y) { return pixels[(size_t)y * size + x]; };
  EXPECT_EQ(at(0, 0) >> 24, 0u);
  EXPECT_EQ(at(63, 63) >> 24, 0u);
  EXPECT_EQ(at(32, 32), 0xff000000u | at(32, 32));  // opaque tile
  EXPECT_LT((at(32, 32) >> 16) & 0xff, 40u);        // dark inside the ring
  uint32_t ringTop = at(32, 13);                    // on the ring above the centre
  EXPECT_EQ(ringTop, 0xffffc726u);
}

}  // namespace
