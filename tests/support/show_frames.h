// A fixture for frames of the whole show: the offline renderer's code opened
// once per test program on the real data.zip, in a 640 x 360 window (the
// viewport fills it), with a flat spectrum (no beat flash, no beat cut). Each
// test sets the run-time state its frames depend on (the shared eye, a
// scene's last cut), so the tests do not depend on the frames drawn before
// them.
#pragma once
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "demo/demo.h"
#include "resources/loader.h"
#include "tools/render/offline_renderer.h"

struct ShowFrames : ::testing::Test {
  static constexpr int width = 640, height = 360;
  inline static OfflineRenderer renderer;
  inline static bool loaded = false;
  std::vector<unsigned char> rgba;

  static void SetUpTestSuite() {
    loaded = loader.open(VV_BIN_DIR "/data.zip") == 0 && renderer.open(width, height) == 0 &&
             renderer.load(nullptr, false) == 0;
  }
  static void TearDownTestSuite() { renderer.close(); }
  void SetUp() override { ASSERT_TRUE(loaded) << "the show did not load from " VV_BIN_DIR "/data.zip"; }

  // The scene of a row of the show's schedule, or null when it is another kind.
  template <typename Scene>
  static Scene* sceneOfRow(int row) {
    return dynamic_cast<Scene*>(demo.entries[row].scene);
  }
  static void placeEye(float x, float y, float z) {
    demo.state.camera.eyePosition[0] = x;
    demo.state.camera.eyePosition[1] = y;
    demo.state.camera.eyePosition[2] = z;
  }
  // Show time t from a fixed eye: the scenes without a cut at t keep the eye
  // of the frame before, so frames compared with each other start from it.
  static void renderFromFixedEye(float t, std::vector<unsigned char>* pixels) {
    placeEye(3.0f, 1.0f, 12.0f);
    renderer.render(t, pixels);
  }
  // Pixel (x, y) of the last frame read, in window coordinates, y up.
  const unsigned char* at(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};
