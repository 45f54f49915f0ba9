// Right frames after a seek, under Xvfb with the real data.zip and the
// soundtrack's spectrum (so the beat cuts and the flash happen): at three
// times in every section, the frame the preview shows after a seek (in an
// order that jumps back and forth) is the frame of a run from 0 on the same
// fixed clock, and the render tool's frame at that time. And the readout,
// drawn over a frame, leaves nothing behind in the next one.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "resources/loader.h"
#include "tests/support/temp_dir.h"
#include "tools/preview/preview_session.h"
#include "demo/show_schedule.h"

namespace {

const int width = 160, height = 90;
const int fps = 10;  // the fixed clock of the run, the replay and the render tool (the show's 60 costs six times the run)

struct PreviewSeek : ::testing::Test {
  inline static PreviewSession* session = nullptr;
  inline static bool opened = false;
  std::vector<unsigned char> rgba;

  static void SetUpTestSuite() {
    session = new PreviewSession;
    session->archivePath = VV_BIN_DIR "/data.zip";
    opened = loader.open(session->archivePath.c_str()) == 0 && session->open(width, height, "") == 0;
    if (!opened) return;
    session->renderer.fps = fps;
    session->start();
    session->transport.paused = true;
  }
  static void TearDownTestSuite() {
    if (session) session->close();
    delete session;
    session = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(opened) << "the preview did not open on " VV_BIN_DIR "/data.zip"; }

  static float frameTime(long k) { return (float)((double)k / fps); }

  // Frame numbers at a fifth, a half and four fifths of every section.
  static std::vector<long> sampleFrames() {
    std::vector<long> frames;
    for (const ShowSection& section : showSections(Demo::showLength))
      for (double f : {0.2, 0.5, 0.8}) frames.push_back(std::lround((section.start + f * (section.end - section.start)) * fps));
    return frames;
  }

  void seekAndRead(float t) {
    session->seek(t);
    session->drawShowFrame();
    session->renderer.read(GL_RGBA, &rgba);
  }
};

// Counts pixels whose RGB differ between bottom-up RGBA rows and a PNG of the
// render tool (top row first).
long differingFromPng(const std::vector<unsigned char>& rgba, const std::string& path, bool* readable) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  *readable = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) == width &&
              cairo_image_surface_get_height(png) == height;
  long differing = 0;
  if (*readable) {
    const unsigned char* data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t p = ((const uint32_t*)(data + (size_t)y * stride))[x];
        const unsigned char* q = &rgba[((size_t)(height - 1 - y) * width + x) * 4];
        if (q[0] != ((p >> 16) & 0xff) || q[1] != ((p >> 8) & 0xff) || q[2] != (p & 0xff)) ++differing;
      }
  }
  cairo_surface_destroy(png);
  return differing;
}

TEST_F(PreviewSeek, FramesAfterASeekAreTheRunsAndTheRenderToolsFrames) {
  std::vector<long> samples = sampleFrames();
  long last = *std::max_element(samples.begin(), samples.end());

  // Two frames either side of a snapshot (one a second of the clock), in the
  // greetings, whose cuts and rings carry state.
  const long snapshot = 125 * fps, before = snapshot - 2, after = snapshot + 2;
  std::vector<long> kept = samples;
  for (long k : {before, before + 1, after}) kept.push_back(k);

  // The run from 0: every frame of the fixed clock drawn in order.
  std::map<long, std::vector<unsigned char>> run;
  session->renderer.forgetSnapshots();
  session->renderer.replayTo(0.0f);
  for (long k = 0; k <= last; ++k) {
    session->renderer.draw(frameTime(k));
    if (std::find(kept.begin(), kept.end(), k) != kept.end()) session->renderer.read(GL_RGBA, &run[k]);
  }

  // Seeks in an order that goes back as often as forward.
  std::vector<long> order = samples;
  std::reverse(order.begin(), order.end());
  std::rotate(order.begin(), order.begin() + order.size() / 3, order.end());
  for (long k : order) {
    seekAndRead(frameTime(k));
    EXPECT_TRUE(rgba == run[k]) << "after a seek to " << frameTime(k) << " s";
  }

  // Played on the wall clock, off the fixed one, then a seek back across the
  // snapshot, a seek forward across it, and a step back before it.
  session->transport.paused = false;
  for (double wall : {130.013, 130.031, 130.047}) {
    session->transport.time = wall;
    session->renderer.draw((float)wall);
  }
  session->transport.paused = true;
  for (long k : {before, after, before}) {
    seekAndRead(frameTime(k));
    EXPECT_TRUE(rgba == run[k]) << "after playing on the wall clock, a seek to " << frameTime(k) << " s";
  }
  // Played on from there, inside the same second of the clock, then a frame
  // step: the frames played are not the clock's.
  for (double wall : {0.013, 0.031}) session->renderer.draw(frameTime(before) + (float)wall);
  seekAndRead(frameTime(before + 1));
  EXPECT_TRUE(rgba == run[before + 1]) << "a step after playing on the wall clock";

  // The render tool, as a person runs it.
  TempDir out;
  std::string command = "cd '" VV_BIN_DIR "' && ./verivurid-render --size 160x90 --fps " + std::to_string(fps) +
                        " --out '" + out.path + "'";
  for (long k : samples) command += " --time " + std::to_string(frameTime(k));
  ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0) << command;
  for (long k : samples) {
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%07ld.png", std::lround(frameTime(k) * 1000.0));
    bool readable = false;
    EXPECT_EQ(differingFromPng(run[k], out.path + name, &readable), 0) << "the render tool at " << frameTime(k) << " s";
    EXPECT_TRUE(readable) << name;
  }
}

TEST_F(PreviewSeek, TheReadoutLeavesNoTraceInTheNextFrame) {
  for (float t : {30.0f, 108.7f, 155.0f}) {
    seekAndRead(t);
    std::vector<unsigned char> alone = rgba;
    session->updateReadout();
    session->readout.draw(width, height);
    std::vector<unsigned char> withReadout;
    session->renderer.read(GL_RGBA, &withReadout);
    EXPECT_NE(withReadout, alone) << "the readout was drawn at " << t << " s";
    session->renderer.swap();
    seekAndRead(t);
    EXPECT_TRUE(rgba == alone) << "the frame at " << t << " s after the readout";
  }
}

}  // namespace
