// Live reload under Xvfb, in a temporary assets folder holding a loose copy
// of the bloom's last pass, the effect every frame ends with: an edit of its
// colour shows in the next frame without a restart; a broken save keeps the
// old frame and names the file and line; the next good save replaces it; the
// file's removal falls back to data.zip's copy; a rewritten data.zip loads the
// whole show again at the same show time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "resources/loader.h"
#include "tests/support/temp_dir.h"
#include "tools/preview/preview_session.h"

namespace {

const char* const effectItem = "shaders/bloom-final.cgfx";
const char* const originalLine = "gl_FragColor = vec4(frame + glow * 0.7, 1.0);";
const int editedLineNumber = 23;  // of originalLine in the file

std::string sourceEffect() { return readTextFile(std::string(VV_SOURCE_DIR "/assets/data/") + effectItem); }

// The effect with its last line of colour replaced.
std::string withColourLine(const std::string& line) {
  std::string text = sourceEffect();
  size_t at = text.find(originalLine);
  if (at == std::string::npos) return "";
  return text.replace(at, std::string(originalLine).size(), line);
}

// Writes by a new file renamed over the old, as many editors save.
void save(const std::string& path, const std::string& text) {
  std::string scratch = path + ".new";
  ASSERT_TRUE(writeBinaryFile(scratch, std::vector<unsigned char>(text.begin(), text.end())));
  ASSERT_EQ(std::rename(scratch.c_str(), path.c_str()), 0);
}

struct PreviewReload : ::testing::Test {
  static constexpr int width = 320, height = 180;
  // The closing picture: its frames hold no state of frames before, so each
  // drawing of it is the same while nothing is reloaded.
  static constexpr double showTime = 238.0;
  inline static TempDir* assets = nullptr;
  inline static PreviewSession* session = nullptr;
  inline static bool opened = false;
  std::vector<unsigned char> rgba;

  static std::string effectPath() { return assets->file(std::string("data/") + effectItem); }

  static void SetUpTestSuite() {
    assets = new TempDir;
    std::string shaders = assets->file("data/shaders");
    std::string command = "mkdir -p '" + shaders + "' && cp '" VV_BIN_DIR "/data.zip' '" + assets->path + "/data.zip'";
    if (std::system(command.c_str()) != 0) return;
    save(effectPath(), sourceEffect());
    session = new PreviewSession;
    session->archivePath = assets->file("data.zip");
    opened = loader.open(session->archivePath.c_str()) == 0 && session->open(width, height, assets->path) == 0;
    if (!opened) return;
    session->start();
    session->transport.paused = true;
    session->seek(showTime);
  }
  static void TearDownTestSuite() {
    if (session) session->close();
    delete session;
    delete assets;
    session = nullptr;
    assets = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(opened) << "the preview did not open on " VV_BIN_DIR "/data.zip"; }

  // Lets the watch see the saves (inotify is quick, not synchronous), then
  // draws the frame at the paused show time.
  void reloadAndDraw(int* counter, int expected) {
    for (int i = 0; i < 200 && *counter < expected; ++i) {
      session->reloadChanged();
      if (*counter >= expected || !session->problem.empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    session->jumped = true;
    session->drawShowFrame();
    session->renderer.read(GL_RGBA, &rgba);
  }
  const unsigned char* centre() const { return &rgba[((size_t)(height / 2) * width + width / 2) * 4]; }
};

// Near the colour: the closing picture's overlay and the beat flash are still
// drawn over the bloom's pass.
bool isColour(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40;
}

TEST_F(PreviewReload, AnEditShowsBrokenSavesKeepTheOldFrameAndRemovalFallsBack) {
  reloadAndDraw(&session->effectReloads, 0);
  std::vector<unsigned char> original = rgba;
  ASSERT_FALSE(isColour(centre(), 255, 0, 255));

  // The colour edit: the next frame shows it.
  save(effectPath(), withColourLine("gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);"));
  reloadAndDraw(&session->effectReloads, 1);
  EXPECT_EQ(session->effectReloads, 1);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_TRUE(isColour(centre(), 255, 0, 255)) << (int)centre()[0] << " " << (int)centre()[1] << " " << (int)centre()[2];
  std::vector<unsigned char> edited = rgba;

  // A broken save: the magenta frame stays, and the message names file and line.
  save(effectPath(), withColourLine("gl_FragColor = vec4(frame + , 1.0);"));
  reloadAndDraw(&session->effectReloads, 2);
  EXPECT_EQ(session->effectReloads, 1);
  EXPECT_EQ(session->problem.rfind(std::string(effectItem) + ":" + std::to_string(editedLineNumber) + ": ", 0), 0u)
      << session->problem;
  EXPECT_EQ(session->problem.find('\n'), std::string::npos);
  EXPECT_EQ(rgba, edited);

  // Fixed: the new colour comes back and the message goes.
  save(effectPath(), withColourLine("gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);"));
  reloadAndDraw(&session->effectReloads, 2);
  EXPECT_EQ(session->effectReloads, 2);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_TRUE(isColour(centre(), 0, 255, 0)) << (int)centre()[0] << " " << (int)centre()[1] << " " << (int)centre()[2];

  // Removed: data.zip's copy is read again, and the frame is the first one.
  ASSERT_EQ(unlink(effectPath().c_str()), 0);
  reloadAndDraw(&session->effectReloads, 3);
  EXPECT_EQ(session->effectReloads, 3);
  EXPECT_EQ(rgba, original);
}

TEST_F(PreviewReload, RewrittenArchiveLoadsTheShowAgainAtTheSameTime) {
  reloadAndDraw(&session->showReloads, 0);
  std::vector<unsigned char> before = rgba;
  std::string command = "cp '" VV_BIN_DIR "/data.zip' '" + assets->file("data.zip") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  reloadAndDraw(&session->showReloads, 1);
  EXPECT_EQ(session->showReloads, 1);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_EQ(session->transport.time, showTime);
  EXPECT_EQ(rgba, before);
}

// A broken picture keeps the running show and says which item failed; taking
// it away loads the show again with data.zip's copy.
TEST_F(PreviewReload, ABrokenPictureKeepsTheShowAndItsRemovalLoadsTheArchivesCopy) {
  const std::string picture = assets->file("data/textures/quib35verivurid.jpg");  // the closing picture at 238 s
  reloadAndDraw(&session->showReloads, 0);
  std::vector<unsigned char> before = rgba;
  int reloads = session->showReloads;
  ASSERT_EQ(std::system(("mkdir -p '" + assets->file("data/textures") + "'").c_str()), 0);
  save(picture, std::string(4000, 'x'));
  session->problem.clear();
  reloadAndDraw(&session->showReloads, reloads + 1);
  EXPECT_EQ(session->showReloads, reloads);
  EXPECT_EQ(session->problem.rfind("textures/quib35verivurid.jpg: ", 0), 0u) << session->problem;
  EXPECT_EQ(rgba, before);

  ASSERT_EQ(unlink(picture.c_str()), 0);
  reloadAndDraw(&session->showReloads, reloads + 1);
  EXPECT_EQ(session->showReloads, reloads + 1);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_EQ(rgba, before);
}

}  // namespace
