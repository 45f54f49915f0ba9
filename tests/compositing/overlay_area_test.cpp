// The overlay layer draws a picture over its visible area only: the box of
// its texels with alpha above 0, a texel wider on every side. Outside it the
// picture would blend nothing into the frame, so the frames must not differ
// by a single value from those with the whole viewport drawn.
#include <gtest/gtest.h>

#include <vector>

#include "demo/visible_area.h"
#include "resources/texture.h"
#include "tests/support/show_frames.h"

namespace {
struct OverlayArea : ShowFrames {
  void TearDown() override { demo.overlays.drawWholePictures = false; }
  // A width x height RGBA picture, transparent but for the texels listed
  // as (x, y) pairs, which get alpha 255.
  static TexturePixels pictureWith(int w, int h, const std::vector<int>& visible) {
    TexturePixels picture;
    picture.width = w;
    picture.height = h;
    picture.rgba.assign((size_t)w * h * 4, 0);
    for (size_t i = 0; i + 1 < visible.size(); i += 2)
      picture.rgba[((size_t)visible[i + 1] * w + visible[i]) * 4 + 3] = 255;
    return picture;
  }
};
}  // namespace

TEST_F(OverlayArea, BoxOfTheVisibleTexelsWidenedByOne) {
  struct Case {
    const char* what;
    std::vector<int> visible;  // (x, y) pairs in a 100 x 50 picture
    float area[4];
  } cases[] = {
      {"nothing visible", {}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"one texel inside", {10, 20}, {0.09f, 0.38f, 0.12f, 0.44f}},
      {"two texels span the box", {10, 20, 60, 30}, {0.09f, 0.38f, 0.62f, 0.64f}},
      {"corners clamp to the picture", {0, 0, 99, 49}, {0.0f, 0.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    TexturePixels picture = pictureWith(100, 50, c.visible);
    float area[4];
    findVisibleArea(&picture, area);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(area[i], c.area[i]) << c.what << ", value " << i;
  }
  float area[4] = {};
  findVisibleArea(nullptr, area);
  EXPECT_TRUE(isWholePicture(area)) << "no pixels kept: the whole picture";
  float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_TRUE(isWholePicture(whole));
  float part[4] = {0.0f, 0.0f, 0.5f, 1.0f};
  EXPECT_FALSE(isWholePicture(part));
}

TEST_F(OverlayArea, TheShowsCaptionsAreSmallPartsOfTheFrame) {
  size_t parts = 0;
  for (const OverlayItem& item : demo.overlays.items) {
    float share = (item.visibleArea[2] - item.visibleArea[0]) * (item.visibleArea[3] - item.visibleArea[1]);
    EXPECT_GT(share, 0.0f) << "every picture shows something";
    parts += share < 0.25f;
  }
  EXPECT_GE(parts, 7u) << "the section captions and credits";
}

TEST_F(OverlayArea, FramesAreTheSameAsWithTheWholeViewportDrawn) {
  // Title, credits, a section caption in the tunnel, in the greetings and in
  // the end logo, the closing picture (opaque: drawn whole either way).
  for (float t : {35.0f, 50.5f, 90.0f, 130.0f, 190.0f, 238.0f}) {
    std::vector<unsigned char> whole;
    for (bool wholePictures : {true, true, false}) {
      demo.overlays.drawWholePictures = wholePictures;
      renderFromFixedEye(t, wholePictures ? &whole : &rgba);
    }
    ASSERT_EQ(whole.size(), rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < rgba.size(); ++i) differing += whole[i] != rgba[i];
    EXPECT_EQ(differing, 0u) << "at " << t << " s";
  }
}
