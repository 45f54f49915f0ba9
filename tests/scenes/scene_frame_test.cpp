// The intro and the tunnel in frames of the whole show (tests/support/show_frames.h).
// Each test sets the scenes' run-time state it depends on: the intro's last
// cut, the shared eye, the torus's end.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/camera_math.h"
#include "effects/intro_spirals.h"
#include "effects/quib35.h"
#include "effects/tunnel.h"
#include "gpu/matrix_stack.h"
#include "tests/support/show_frames.h"

namespace {
struct SceneFrames : ShowFrames {
  void SetUp() override {
    ShowFrames::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(intro() && tunnel());
  }
  static Quib35* intro() { return sceneOfRow<Quib35>(0); }
  static Tunnel* tunnel() { return sceneOfRow<Tunnel>(1); }
};

// Where the centre of glyph g shows at local time t with the eye at `eye`,
// computed on the GL layer's matrices as the scene's drawing computes it; false
// when it lies behind the eye or outside the window.
const float cotangent = 1.0f / std::tan(70.0f * 0.5f * 3.14159265f / 180.0f);  // the scenes' 70 degree view

// Window position of a point in eye space; false when it lies behind the eye
// or outside the window.
bool eyeToWindow(const float* p, float* sx, float* sy) {
  float aspect = (float)ShowFrames::width / ShowFrames::height;
  float ndcX = cotangent / aspect * p[0] / -p[2], ndcY = cotangent * p[1] / -p[2];
  *sx = (ndcX + 1.0f) * 0.5f * ShowFrames::width;
  *sy = (ndcY + 1.0f) * 0.5f * ShowFrames::height;
  return p[2] <= -1.0f && *sx > 10 && *sx < ShowFrames::width - 10 && *sy > 10 && *sy < ShowFrames::height - 10;
}

bool glyphOnScreen(const GlyphParticle& g, const float* eye, float t, float* sx, float* sy, float* pixels) {
  float a = t * 0.6f;
  float turn = g.spin * t;
  gpuMatrixMode(GPU_MODELVIEW);
  gpuPushMatrix();
  gpuLoadIdentity();
  lookAt(eye[0], eye[1], eye[2], std::sin(a), std::cos(a), 0.0, 0.0, 1.0, 0.0);
  gpuRotatef(2.0f * turn, 0.0f, 1.0f, 0.0f);
  gpuRotatef(turn, 0.0f, 0.0f, 1.0f);
  gpuRotatef(1.5f * turn, 1.0f, 0.0f, 0.0f);
  gpuTranslatef(g.x, g.y, g.z);
  float m[16];
  std::memcpy(m, gpuModelViewMatrix(), sizeof m);
  gpuPopMatrix();
  float p[3];
  for (int r = 0; r < 3; ++r) p[r] = m[r] * g.x + m[4 + r] * g.y + m[8 + r] * g.z + m[12 + r];
  if (!eyeToWindow(p, sx, sy)) return false;
  *pixels = 0.2f * cotangent / -p[2] * 0.5f * ShowFrames::height;  // half the glyph's edge on screen
  return true;
}

// A window rectangle, inclusive.
struct Box {
  float x0, y0, x1, y1;
  bool holds(float x, float y, float margin) const {
    return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
  }
};

// Where each ribbon segment shows at local time t with the eye at `eye`: the
// ribbon mesh carried by the spiral schedule's segment frames
// (effects/intro_spirals.h) on the GL layer's matrices, each spiral turned from
// the last as the scene turns them, as the window rectangles around the
// segments that lie wholly in front of the eye and inside the window.
std::vector<Box> spiralSegmentsOnScreen(const Quib35& scene, const float* eye, float t) {
  std::vector<Box> boxes;
  float a = t * 0.6f;
  gpuMatrixMode(GPU_MODELVIEW);
  gpuPushMatrix();
  gpuLoadIdentity();
  lookAt(eye[0], eye[1], eye[2], std::sin(a), std::cos(a), 0.0, 0.0, 1.0, 0.0);
  const float step = 15.707964f / (float)scene.maxSegments;
  const std::vector<float>& mesh = scene.ribbonMesh.points;
  for (int i = 0; i < introSpiralCount(t); ++i) {
    SpiralShape shape = introSpiralShape(t, i, scene.maxSegments);
    for (int s = 0; s < shape.segments; ++s) {
      float frame[16], m[16];
      spiralSegmentFrame((float)(i + 2) * shape.growth + (float)s * step, step, t, frame);
      gpuPushMatrix();
      gpuMultMatrixf(frame);
      std::memcpy(m, gpuModelViewMatrix(), sizeof m);
      gpuPopMatrix();
      Box box{1e9f, 1e9f, -1e9f, -1e9f};
      bool inFront = true;
      for (size_t v = 0; v + 2 < mesh.size() && inFront; v += 3) {
        float p[3], sx, sy;
        for (int r = 0; r < 3; ++r) p[r] = m[r] * mesh[v] + m[4 + r] * mesh[v + 1] + m[8 + r] * mesh[v + 2] + m[12 + r];
        inFront = p[2] < -0.01f;
        eyeToWindow(p, &sx, &sy);
        box = {std::min(box.x0, sx), std::min(box.y0, sy), std::max(box.x1, sx), std::max(box.y1, sy)};
      }
      if (inFront) boxes.push_back(box);
    }
    if (i < 2) {
      gpuRotatef(120.0f, 1.0f, 1.0f, 0.0f);
    } else {
      gpuRotatef(scene.spiralTurn[0], 1.0f, 0.0f, 0.0f);
      gpuRotatef(scene.spiralTurn[1], 0.0f, 1.0f, 0.0f);
      gpuRotatef(scene.spiralTurn[2], 0.0f, 0.0f, 1.0f);
    }
  }
  gpuPopMatrix();
  return boxes;
}
}  // namespace

TEST_F(SceneFrames, IntroEyeStaysUntilTheFirstFramePast3Point4) {
  intro()->state.lastCutTime = 0.0f;
  placeEye(0.0f, 2.0f, 9.0f);
  for (int n = 0; n <= 34; ++n) {
    renderer.draw((float)(n / 10.0));
    ASSERT_EQ(demo.state.camera.eyePosition[0], 0.0f) << n;
    ASSERT_EQ(demo.state.camera.eyePosition[1], 2.0f) << n;
    ASSERT_EQ(demo.state.camera.eyePosition[2], 9.0f) << n;
  }
  renderer.draw(3.45f);
  EXPECT_EQ(intro()->state.lastCutTime, 3.45f);
  const float* eye = demo.state.camera.eyePosition;
  EXPECT_FALSE(eye[0] == 0.0f && eye[1] == 2.0f && eye[2] == 9.0f);
  // The cut's box: x and z within 9, or pushed out to at most 11 times 4; y
  // always pushed, within 8.
  EXPECT_LE(std::fabs(eye[1]), 8.0f);
  EXPECT_LE(std::fabs(eye[0]), 44.0f);
  EXPECT_LE(std::fabs(eye[2]), 44.0f);
}

TEST_F(SceneFrames, IntroShowsGlyphsWhereTheyAreLaidOutOverTheGreenEnvironment) {
  const float t = 10.0f;  // no veil, no title, no spiral yet
  intro()->state.lastCutTime = t;
  placeEye(0.0f, 2.0f, 9.0f);
  renderer.render(t, &rgba);
  int checked = 0, lit = 0;
  for (const GlyphParticle& g : intro()->glyphs) {
    float sx, sy, half;
    if (!glyphOnScreen(g, demo.state.camera.eyePosition, t, &sx, &sy, &half) || half < 4.0f) continue;
    ++checked;
    int brightest = 0;  // of the darkest channel: white, not green
    int r = (int)half + 1;
    for (int y = (int)sy - r; y <= (int)sy + r; ++y)
      for (int x = (int)sx - r; x <= (int)sx + r; ++x)
        if (x >= 0 && x < width && y >= 0 && y < height)
          brightest = std::max(brightest, (int)*std::min_element(at(x, y), at(x, y) + 3));
    if (brightest > 70) ++lit;  // the green environment's weakest channel stays far below
  }
  ASSERT_GE(checked, 10);
  EXPECT_GE(lit, checked * 9 / 10) << lit << " of " << checked << " near glyphs show white";

  // Away from the glyphs the environment is a dim green.
  std::vector<int> red, green, blue;
  for (int y = 20; y < height; y += 40)
    for (int x = 20; x < width; x += 40) {
      red.push_back(at(x, y)[0]);
      green.push_back(at(x, y)[1]);
      blue.push_back(at(x, y)[2]);
    }
  for (std::vector<int>* channel : {&red, &green, &blue})
    std::nth_element(channel->begin(), channel->begin() + channel->size() / 2, channel->end());
  int r = red[red.size() / 2], g = green[green.size() / 2], b = blue[blue.size() / 2];
  EXPECT_GT(g, r + 4);
  EXPECT_GT(g, b + 4);
  EXPECT_LT(g, 160) << "dim, not bright";
}

TEST_F(SceneFrames, TunnelWallCoversTheViewUntilTheTorusIsGone) {
  Tunnel* scene = tunnel();
  const float fullTurn = scene->fullTurn;
  struct Case {
    float showTime;
    double minShare, maxShare;  // of pixels the torus changes
  } cases[] = {{90.0f, 0.05, 1.0}, {109.5f, 0.0, 0.0}};
  for (const Case& c : cases) {
    scene->state.arcEnd = fullTurn;
    std::vector<unsigned char> withTorus;
    renderer.render(c.showTime, &withTorus);
    scene->state.arcEnd = 0.0f;
    renderer.render(c.showTime, &rgba);
    scene->state.arcEnd = fullTurn;
    size_t changed = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
      if (std::abs(rgba[i] - withTorus[i]) + std::abs(rgba[i + 1] - withTorus[i + 1]) +
              std::abs(rgba[i + 2] - withTorus[i + 2]) > 24)
        ++changed;
    double share = (double)changed / (width * height);
    EXPECT_GE(share, c.minShare) << c.showTime;
    EXPECT_LE(share, c.maxShare) << c.showTime;
  }
}

// The ribbon pass stays applied across the segments instead of being reset
// after each: the frames must not differ by a single pixel value.
TEST_F(SceneFrames, SpiralsKeepingTheirPassAppliedDrawTheSamePixelsAsTheLiteralSequence) {
  for (float t : {45.0f, 75.0f}) {
    std::vector<unsigned char> literal;
    for (bool resetEverySegment : {true, false}) {
      intro()->resetEverySegment = resetEverySegment;
      intro()->state.lastCutTime = t;
      renderFromFixedEye(t, resetEverySegment ? &literal : &rgba);
    }
    ASSERT_EQ(literal.size(), rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < rgba.size(); ++i) differing += literal[i] != rgba[i];
    EXPECT_EQ(differing, 0u) << "at " << t << " s";
  }
  intro()->resetEverySegment = false;
}


// The ribbons against the spiral schedule: a frame with the spirals against
// the same frame with no segments (maxSegments 0) shows the ribbon pixels.
// Each lies on a segment the schedule places, most segments in the window
// show some, and before 31 s there are none.
TEST_F(SceneFrames, SpiralRibbonsShowWhereTheScheduleLaysTheirSegments) {
  struct Case {
    float t;
    int spirals;
  } cases[] = {{30.9f, 0}, {31.5f, 2}, {61.7f, 2}, {70.0f, 5}};
  const int32_t maxSegments = intro()->maxSegments;
  for (const Case& c : cases) {
    ASSERT_EQ(introSpiralCount(c.t), c.spirals);
    std::vector<unsigned char> without;
    intro()->maxSegments = 0;
    intro()->state.lastCutTime = c.t;
    renderFromFixedEye(c.t, &without);
    intro()->maxSegments = maxSegments;
    intro()->state.lastCutTime = c.t;
    renderFromFixedEye(c.t, &rgba);
    auto ribbonAt = [&](int x, int y) {
      size_t i = ((size_t)y * width + x) * 4;
      return std::abs(rgba[i] - without[i]) + std::abs(rgba[i + 1] - without[i + 1]) +
                 std::abs(rgba[i + 2] - without[i + 2]) > 24;
    };
    std::vector<Box> segments = spiralSegmentsOnScreen(*intro(), demo.state.camera.eyePosition, c.t);
    size_t ribbon = 0, placed = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (!ribbonAt(x, y)) continue;
        ++ribbon;
        // Two pixels for the rasteriser's rounding and the glow of the bloom.
        for (const Box& b : segments)
          if (b.holds((float)x, (float)y, 2.0f)) {
            ++placed;
            break;
          }
      }
    EXPECT_EQ(placed, ribbon) << "ribbon pixels off the schedule's segments at " << c.t;
    int inWindow = 0, showing = 0;
    for (const Box& b : segments) {
      if (!(b.x0 > 0 && b.x1 < width - 1 && b.y0 > 0 && b.y1 < height - 1)) continue;
      ++inWindow;
      bool shows = false;
      for (int y = (int)b.y0; y <= (int)b.y1 + 1 && !shows; ++y)
        for (int x = (int)b.x0; x <= (int)b.x1 + 1 && !shows; ++x) shows = ribbonAt(x, y);
      showing += shows;
    }
    if (c.spirals == 0) {
      EXPECT_EQ(ribbon, 0u) << "ribbon pixels before the first segment";
    } else {
      // Some lie behind glyphs or nearer segments, or face the eye edge on.
      EXPECT_GE(inWindow, 20) << c.t;
      EXPECT_GE(showing, inWindow * 6 / 10) << showing << " of " << inWindow << " segments show at " << c.t;
    }
  }
}
