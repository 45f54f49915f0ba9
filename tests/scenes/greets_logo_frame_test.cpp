// The greetings and the end logo in frames of the whole show
// (tests/support/show_frames.h). Each test places the shared eye itself.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "effects/beat_cuts.h"
#include "effects/camera_math.h"
#include "effects/logo.h"
#include "effects/the_red_thing.h"
#include "gpu/matrix_stack.h"
#include "tests/support/message_capture.h"
#include "tests/support/show_frames.h"

namespace {
const float greetingsStart = 106.7f, logoStart = 154.0f;

struct GreetsLogoFrames : ShowFrames {
  void SetUp() override {
    ShowFrames::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(redThing() && logo());
  }
  void TearDown() override { demo.drawIntoTargets = true; }
  static TheRedThing* redThing() { return sceneOfRow<TheRedThing>(2); }
  static Logo* logo() { return sceneOfRow<Logo>(3); }
  // Renders show time t twice with the eye at `eye`, with and without a part
  // of the picture (`hide` takes it away, `restore` brings it back), and
  // counts the pixels the part changes in the left and right halves.
  template <typename Hide, typename Restore>
  void changedPixels(float t, const float* eye, Hide hide, Restore restore, int* left, int* right) {
    // A first frame at t brings the rings, which age after drawing, to t.
    placeEye(eye[0], eye[1], eye[2]);
    renderer.render(t, &rgba);
    placeEye(eye[0], eye[1], eye[2]);
    renderer.render(t, &rgba);
    std::vector<unsigned char> with = rgba;
    hide();
    placeEye(eye[0], eye[1], eye[2]);
    renderer.render(t, &rgba);
    restore();
    *left = *right = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        size_t i = ((size_t)y * width + x) * 4;
        int difference = std::abs(with[i] - rgba[i]) + std::abs(with[i + 1] - rgba[i + 1]) + std::abs(with[i + 2] - rgba[i + 2]);
        if (difference > 60) ++(x < width / 2 ? *left : *right);
      }
  }
  // The same, for the headline plates.
  void platePixels(float t, const float* eye, int* left, int* right) {
    std::vector<OverlayItem> items;
    changedPixels(
        t, eye, [&] { items.swap(demo.verivurid.items); }, [&] { items.swap(demo.verivurid.items); }, left, right);
  }
  void meanColour(int x0, int y0, int x1, int y1, float* rgb) const {
    rgb[0] = rgb[1] = rgb[2] = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) rgb[c] += at(x, y)[c];
    for (int c = 0; c < 3; ++c) rgb[c] /= (float)((x1 - x0) * (y1 - y0));
  }
};

// Where a world point shows in the window under a scene's view that looks
// from `eye` at (sin a, cos a, 0), as both scenes build it; false when off
// screen.
bool pointOnScreen(const float* eye, float a, const float* point, int* sx, int* sy) {
  const int width = ShowFrames::width, height = ShowFrames::height;
  gpuMatrixMode(GPU_MODELVIEW);
  gpuPushMatrix();
  gpuLoadIdentity();
  lookAt(eye[0], eye[1], eye[2], std::sin(a), std::cos(a), 0.0, 0.0, 1.0, 0.0);
  float m[16];
  std::memcpy(m, gpuModelViewMatrix(), sizeof m);
  gpuPopMatrix();
  float p[3];
  for (int r = 0; r < 3; ++r) p[r] = m[r] * point[0] + m[4 + r] * point[1] + m[8 + r] * point[2] + m[12 + r];
  if (p[2] > -1.0f) return false;
  float cotangent = 1.0f / std::tan(70.0f * 0.5f * 3.14159265f / 180.0f);
  float ndcX = cotangent / ((float)width / height) * p[0] / -p[2], ndcY = cotangent * p[1] / -p[2];
  *sx = (int)((ndcX * 0.5f + 0.5f) * width);
  *sy = (int)((ndcY * 0.5f + 0.5f) * height);
  return *sx >= 0 && *sx < width && *sy >= 0 && *sy < height;
}

}  // namespace

TEST_F(GreetsLogoFrames, GreetingsShowTheRedObjectInABlueSkyAndTheLettersAfterTheirFade) {
  const float eye[3] = {0.0f, 2.0f, 9.0f}, origin[3] = {0.0f, 0.0f, 0.0f};
  const float local = 40.0f;
  int cx = 0, cy = 0;
  ASSERT_TRUE(pointOnScreen(eye, local * 0.1f, origin, &cx, &cy));
  std::vector<Greeting> greetings;
  int left = 0, right = 0;
  changedPixels(
      greetingsStart + local, eye, [&] { greetings.swap(redThing()->greetings); },
      [&] { greetings.swap(redThing()->greetings); }, &left, &right);
  EXPECT_GT(left + right, 300) << "the greetings' letters";
  // The object sits at the origin (here in the frame without the letters).
  int red = 0;
  for (int y = cy - 6; y <= cy + 6; y += 3)
    for (int x = cx - 6; x <= cx + 6; x += 3) {
      const unsigned char* p = at(x, y);
      red += p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
    }
  EXPECT_GE(red, 18) << "of 25 pixels around the origin at " << cx << "," << cy;
  float sky[3];
  meanColour(0, height - 40, 80, height, sky);
  EXPECT_GT(sky[2], sky[0]) << "the greetings' sky is blue";
  // Before 32.7 s no letter is drawn.
  changedPixels(
      greetingsStart + 30.0f, eye, [&] { greetings.swap(redThing()->greetings); },
      [&] { greetings.swap(redThing()->greetings); }, &left, &right);
  EXPECT_EQ(left + right, 0);
}

TEST_F(GreetsLogoFrames, GreetingsHangTheHeadlinePlatesAtTheLeft) {
  const float eye[3] = {0.0f, 2.0f, 9.0f};
  int left = 0, right = 0;
  platePixels(greetingsStart + 40.0f, eye, &left, &right);
  EXPECT_GT(left, 2000);
  EXPECT_LT(right, left / 10);
}

// For their first four seconds (the cross-fade from the tunnel) the greetings
// hang no headline plate, even with one scheduled; from then on they do. The
// scene is drawn alone, with a plate scheduled all the time and with none.
TEST_F(GreetsLogoFrames, GreetingsHangNoPlateInTheirFirstFourSeconds) {
  std::vector<OverlayItem> scheduled = demo.verivurid.items;
  ASSERT_FALSE(scheduled.empty());
  OverlayItem always = scheduled.front();
  always.start = 0.0f;
  always.end = 1000.0f;
  always.inKind = always.outKind = 0;
  auto drawScene = [&](float local, const std::vector<OverlayItem>& items, std::vector<unsigned char>* pixels) {
    demo.verivurid.items = items;
    demo.time = greetingsStart + local;
    placeEye(0.0f, 2.0f, 9.0f);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    redThing()->render(local);
    renderer.read(GL_RGBA, pixels);
  };
  struct Case {
    float local;
    bool plate;
  } cases[] = {{0.5f, false}, {3.9f, false}, {4.1f, true}, {20.0f, true}};
  for (const Case& c : cases) {
    // Each picture is the second of two frames alike: the first brings the
    // rings, which age after drawing, to this time, and the GL state the
    // plate pass leaves set to what it is in a run of such frames.
    std::vector<unsigned char> with, without, withAgain;
    for (int frame = 0; frame < 2; ++frame) drawScene(c.local, {always}, &with);
    for (int frame = 0; frame < 2; ++frame) drawScene(c.local, {}, &without);
    for (int frame = 0; frame < 2; ++frame) drawScene(c.local, {always}, &withAgain);
    ASSERT_EQ(with, withAgain) << "at local " << c.local;
    size_t changed = 0;
    for (size_t i = 0; i < with.size(); i += 4) changed += with[i] != without[i] || with[i + 1] != without[i + 1];
    if (c.plate)
      EXPECT_GT(changed, 2000u) << "a plate at local " << c.local;
    else
      EXPECT_EQ(changed, 0u) << "no plate at local " << c.local;
  }
  demo.verivurid.items = scheduled;
}

TEST_F(GreetsLogoFrames, EndLogoHangsThePlatesRightUntilThirtyOneNineThenLeft) {
  const float eye[3] = {0.0f, 2.0f, -15.0f};
  struct Case {
    float local;
    bool onTheLeft;
  };
  for (const Case& c : {Case{16.0f, false}, Case{31.0f, false}, Case{33.0f, true}, Case{36.0f, true}}) {
    int left = 0, right = 0;
    platePixels(logoStart + c.local, eye, &left, &right);
    int near = c.onTheLeft ? left : right, far = c.onTheLeft ? right : left;
    EXPECT_GT(near, 2000) << "local " << c.local;
    EXPECT_LT(far, near / 10) << "local " << c.local;
    EXPECT_EQ(demo.state.camera.fieldOfView, 70.0f);
  }
}

TEST_F(GreetsLogoFrames, EndLogoDrawsTheGlassLogoInAnOrangeSky) {
  Logo* scene = logo();
  // Facing the final camera: the logo has turned a whole number of times.
  const float local = 360.0f / 13.7f * 2.0f;
  const float eye[3] = {0.0f, 2.0f, -15.0f};
  // A point on the bar's front face under the word, which faces -z.
  float low[3] = {1e9f, 1e9f, 1e9f};
  const std::vector<float>& points = scene->logoMesh.points;
  for (size_t i = 0; i < points.size(); i += 3)
    for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], points[i + c]);
  const float onBar[3] = {0.0f, low[1] + 0.2f, low[2]};
  int sx = 0, sy = 0;
  ASSERT_TRUE(pointOnScreen(eye, local * 0.5f, onBar, &sx, &sy));

  placeEye(eye[0], eye[1], eye[2]);
  renderer.render(logoStart + local, &rgba);
  std::vector<unsigned char> withLogo = rgba;
  float sky[3];
  meanColour(0, height - 40, 80, height, sky);
  EXPECT_GT(sky[0], sky[2] + 20) << "the end logo's sky is orange";

  std::vector<int32_t> polygons;
  polygons.swap(scene->logoMesh.polygons);  // the scene skips a logo without triangles
  placeEye(eye[0], eye[1], eye[2]);
  renderer.render(logoStart + local, &rgba);
  polygons.swap(scene->logoMesh.polygons);
  int difference = 0;
  for (int c = 0; c < 3; ++c) difference += std::abs(withLogo[((size_t)sy * width + sx) * 4 + c] - at(sx, sy)[c]);
  EXPECT_GT(difference, 40) << "the glass changes the sky behind it at " << sx << "," << sy;
}

// From the final eye in the scene's last seconds the logo reads left to right:
// the tall word "QUIB" at the left of its ink, the smaller "#35" at the right.
// A mirrored logo (or one seen from behind) puts the lighter half first.
TEST_F(GreetsLogoFrames, EndLogoReadsLeftToRightFromTheFinalEye) {
  Logo* scene = logo();
  const float eye[3] = {logoFinalEye[0], logoFinalEye[1], logoFinalEye[2]};
  for (float local : {75.5f, 76.5f}) {
    // The logo's silhouette from the depth it writes (the glass itself lets
    // the sky through, so its colours mark it poorly). The depth read is the
    // window's, which only the window path draws into.
    demo.drawIntoTargets = false;
    std::vector<unsigned char> withLogo, withoutLogo;
    placeEye(eye[0], eye[1], eye[2]);
    renderer.draw(logoStart + local);
    renderer.read(GL_DEPTH_COMPONENT, &withLogo);
    std::vector<int32_t> polygons;
    polygons.swap(scene->logoMesh.polygons);  // the scene skips a logo without triangles
    placeEye(eye[0], eye[1], eye[2]);
    renderer.draw(logoStart + local);
    renderer.read(GL_DEPTH_COMPONENT, &withoutLogo);
    polygons.swap(scene->logoMesh.polygons);
    std::vector<int> ink(width, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ink[x] += withLogo[(size_t)y * width + x] != withoutLogo[(size_t)y * width + x];
    int first = 0, last = width - 1;
    while (first < width && ink[first] == 0) ++first;
    while (last > first && ink[last] == 0) --last;
    ASSERT_GT(last - first, width / 8) << "the logo shows at local " << local;
    // The word's four capitals fill the left half; the right half holds the
    // last capital and the smaller number.
    int middle = (first + last) / 2, leftInk = 0, rightInk = 0;
    for (int x = first; x <= last; ++x) (x < middle ? leftInk : rightInk) += ink[x];
    EXPECT_GT(leftInk, rightInk * 21 / 20) << "the word comes first from the left at local " << local << " (ink "
                                           << leftInk << " left, " << rightInk << " right)";
  }
}

TEST_F(GreetsLogoFrames, GreetingsLoadWithoutTheirFontAndLayOutAtZeroWidth) {
  capturedMessages().clear();
  TheRedThing scene;
  scene.font.fontFile = "/nonexistent/no-such-font.ttf";
  EXPECT_EQ(scene.init(), 0);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].caption, "GLFont");
  EXPECT_EQ(capturedMessages()[0].text, "FT_New_Face failed!");
  ASSERT_EQ(scene.greetings.size(), (size_t)greetingCount);
  for (const Greeting& g : scene.greetings) EXPECT_EQ(g.halfWidth, 0.0f) << g.text;
  EXPECT_EQ(scene.state.rings.size(), (size_t)pulseRingSlots);
  // The show's own greetings scene found its font.
  EXPECT_GT(redThing()->greetings[0].halfWidth, 1.0f);
}
