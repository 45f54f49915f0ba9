// Demo::init and the progress bar: the bar's pixel geometry, the loading
// sequence on the real data.zip, and a scene that fails to load. The clock
// steps 1/60 s per reading, so each fade of the bar ends after 60 drawings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/cg_setup.h"
#include "app/log.h"
#include "app/message_loop.h"
#include "app/screen.h"
#include "demo/demo.h"
#include "platform/counter.h"
#include "platform/events.h"
#include "resources/loader.h"
#include "tests/compositing/solid_scene.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/temp_dir.h"

namespace {
int64_t ticks = 0;
bool frequency(int64_t* perSecond) {
  *perSecond = 60;
  return true;
}
bool step(int64_t* now) {
  *now = ++ticks;
  return true;
}
const CounterSource steppingClock = {frequency, step};

struct Loading : ::testing::Test {
  GlTestContext gl;
  void SetUp() override {
    ASSERT_TRUE(gl.create(1024, 768));
    screen.width = 1024;
    screen.height = 768;
    screen.window = gl.window;
    ASSERT_EQ(createCgContext(&screen.cgContext), 0);
    setCounterSource(&steppingClock);
  }
  void TearDown() override {
    setCounterSource(nullptr);
    destroyCgContext(&screen.cgContext);
    screen.window = nullptr;
  }
  std::vector<unsigned char> readBack() {
    std::vector<unsigned char> rgba((size_t)1024 * 768 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
};

bool lit(const std::vector<unsigned char>& rgba, int x, int y) {
  const unsigned char* p = &rgba[((size_t)y * 1024 + x) * 4];
  return p[0] > 200 && p[1] > 150 && p[2] < 80;  // amber
}
bool dark(const std::vector<unsigned char>& rgba, int x, int y) {
  const unsigned char* p = &rgba[((size_t)y * 1024 + x) * 4];
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

int initCalls[5];
Effect* failingThird(int row) {
  return new SolidScene(0, 0, 0, row == 2 ? 1 : 0, &initCalls[row]);
}
Effect* blackRow(int row) { return new SolidScene(0, 0, 0, 0, &initCalls[row]); }

// The viewer presses Esc while the second scene loads; the third fails.
struct PressesEscape : SolidScene {
  PressesEscape() : SolidScene(0, 0, 0) {}
  int init() override {
    SDL_Event escape = {};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    return 0;
  }
};
Effect* escapeThenFailure(int row) {
  if (row == 1) return new PressesEscape;
  return new SolidScene(0, 0, 0, row == 2 ? 1 : 0);
}

// A copy of the show's data.zip with one item's text replaced.
int archiveWithItem(const std::string& copy, const std::string& item, const std::string& text) {
  std::string command = "python3 -c 'import sys, zipfile\n"
                        "src = zipfile.ZipFile(sys.argv[1])\n"
                        "dst = zipfile.ZipFile(sys.argv[2], \"w\")\n"
                        "for info in src.infolist():\n"
                        "    data = sys.argv[4].encode() if info.filename == sys.argv[3] else src.read(info)\n"
                        "    dst.writestr(info.filename, data, zipfile.ZIP_DEFLATED)\n"
                        "dst.close()' " VV_BIN_DIR "/data.zip '" +
                        copy + "' '" + item + "' '" + text + "'";
  return std::system(command.c_str());
}
}  // namespace

TEST_F(Loading, BarOutlineAndFillAtTheirPixels) {
  ProgressBar bar;
  bar.drawBar();
  std::vector<unsigned char> rgba = readBack();
  // The outline: x 272..751, y 377..390; nothing outside it, nothing inside.
  for (int x : {272, 400, 751}) {
    EXPECT_TRUE(lit(rgba, x, 377)) << x;
    EXPECT_TRUE(lit(rgba, x, 390)) << x;
    EXPECT_TRUE(dark(rgba, x, 376)) << x;
    EXPECT_TRUE(dark(rgba, x, 391)) << x;
  }
  for (int x : {273, 274, 400, 750}) EXPECT_TRUE(dark(rgba, x, 384)) << x << ": empty before the first step";
  for (int y : {377, 384, 390}) {
    EXPECT_TRUE(lit(rgba, 272, y)) << y;
    EXPECT_TRUE(lit(rgba, 751, y)) << y;
    EXPECT_TRUE(dark(rgba, 271, y)) << y;
    EXPECT_TRUE(dark(rgba, 752, y)) << y;
  }
  // Fill steps: the filled part runs from bar x 2 to the fill edge.
  for (int fill : {96, 192, 288, 384, 477}) {
    bar.fill = fill;
    bar.drawBar();
    rgba = readBack();
    EXPECT_TRUE(lit(rgba, 272 + 2, 384)) << fill;
    EXPECT_TRUE(lit(rgba, 272 + fill - 1, 384)) << fill;
    EXPECT_TRUE(lit(rgba, 272 + fill - 1, 379)) << fill;
    EXPECT_TRUE(lit(rgba, 272 + fill - 1, 387)) << fill;
    EXPECT_TRUE(dark(rgba, 272 + 1, 384)) << fill << ": a gap inside the outline";
    if (fill < 477) {
      EXPECT_TRUE(dark(rgba, 272 + fill + 1, 384)) << fill;
    } else {
      EXPECT_TRUE(dark(rgba, 272 + 478, 384)) << "the last step ends 2 pixels short of the outline";
    }
  }
}

TEST_F(Loading, AFailingSceneFadesTheBarOutFromItsFillAndInitFails) {
  Demo show;
  show.sceneMaker = failingThird;
  EXPECT_EQ(show.init(), 1);
  EXPECT_EQ(show.entryCount, 5u);
  EXPECT_EQ(initCalls[0], 1);
  EXPECT_EQ(initCalls[1], 1);
  EXPECT_EQ(initCalls[2], 1);
  EXPECT_EQ(initCalls[3], 0) << "scenes after the failing one never load";
  EXPECT_EQ(initCalls[4], 0);
  EXPECT_EQ(show.progress.steps, 2);
  EXPECT_EQ(show.progress.fill, 192) << "the fade-out keeps the fill";
  EXPECT_LE(show.progress.alpha, 0.0f) << "faded out";
  EXPECT_EQ(show.frameCopy.framebuffer, 0u) << "no render set-up after a failed scene";
}

TEST_F(Loading, TheWholeSequenceLoadsEverythingAndKeepsAQuitForLater) {
  TempDir dir;
  CurrentDirectory here(dir.path);
  ASSERT_EQ(coreLog.createLogFile(), 0);
  ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
  postQuitEvent(0);  // Esc pressed while loading
  {
    Demo show;
    show.sceneMaker = blackRow;
    ASSERT_EQ(show.init(), 0);
    EXPECT_EQ(show.progress.steps, 5);
    EXPECT_EQ(show.progress.fill, 477);
    EXPECT_EQ(screen.viewportWidth, 1024);
    EXPECT_EQ(screen.viewportHeight, 576);
    EXPECT_NEAR(show.camera.aspectRatio, 16.0f / 9.0f, 1e-6);
    EXPECT_EQ(show.bloomTargetB.width, 256);
    EXPECT_EQ(show.bloomTargetB.height, 144);
    EXPECT_NE(show.depthBuffer, 0u);
    for (ShaderEffect* e : {&show.brightPassEffect, &show.blurHorizontalEffect, &show.blurVerticalEffect,
                            &show.bloomFinalEffect, &show.overlayEffect, &show.mixerEffect, &show.wipeEffect,
                            &show.overlays.faderEffect, &show.overlays.mixerEffect, &show.verivurid.headlineEffect})
      EXPECT_NE(e->technique, nullptr) << e->path;
    EXPECT_EQ(show.overlays.items.size(), 15u) << "every overlay picture is in data.zip";
    EXPECT_EQ(show.verivurid.items.size(), 9u) << "every headline plate is in data.zip";
    EXPECT_NE(show.verivurid.plateMesh.vertexBuffer, 0u);
    EXPECT_NEAR(show.clock.read(), 1.0f / 60.0f, 1e-6) << "the clock restarted at the very end";
    // The quit taken between two scenes is back in the queue.
    SDL_Event event;
    int code = -1;
    bool quit = false;
    while (pollEvent(&event)) quit = quit || isQuitEvent(event, &code);
    EXPECT_TRUE(quit);
    EXPECT_EQ(code, 0);
    show.releaseGlObjects();
    EXPECT_EQ(show.frameCopy.framebuffer, 0u);
  }
  coreLog.stream.flush();
  std::string log = readTextFile(dir.file("Core.log"));
  size_t complete = 0;
  for (size_t at = log.find(" status: complete\n"); at != std::string::npos; at = log.find(" status: complete\n", at + 1))
    ++complete;
  EXPECT_EQ(complete, 5u) << log;
  EXPECT_NE(log.find("fbo "), std::string::npos);
}

// A failed load ends the run with 1 even when the viewer's Esc, taken from the
// queue while the scenes loaded, has queued a quit with 0 ahead of it.
TEST_F(Loading, AFailedLoadEndsWithOneWhateverTheViewerPressed) {
  demo.sceneMaker = escapeThenFailure;
  demo.clock = Timer();  // on the stepping counter
  EXPECT_EQ(playShow(), 1);
  SDL_Event event;
  while (pollEvent(&event)) {
  }
}

// Of the post effects, only the wipe laid over its larger scene may fail: the
// frame then mixes the wipe from the two scene images instead.
TEST_F(Loading, OnlyTheWipeLaidOverItsSceneIsAnOptionalPostEffect) {
  struct Case {
    const char* item;
    int initResult;
  } cases[] = {
      {"shaders/post-wipe-over.cgfx", 0},
      {"shaders/post-wipe.cgfx", 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string copy = dir.file("broken.zip");
    ASSERT_EQ(archiveWithItem(copy, c.item, "technique broken {"), 0) << c.item;
    ASSERT_EQ(loader.open(copy.c_str()), 0);
    Demo show;
    show.sceneMaker = blackRow;
    EXPECT_EQ(show.init(), c.initResult) << c.item;
    if (c.initResult == 0) {
      EXPECT_EQ(show.wipeOverEffect.technique, nullptr);
      for (ShaderEffect* e : {&show.mixerEffect, &show.wipeEffect}) EXPECT_NE(e->technique, nullptr) << e->path;
    }
    show.releaseGlObjects();
    SDL_Event event;
    while (pollEvent(&event)) {
    }
  }
  ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
}
