// Frames drawn straight into the offscreen targets against frames drawn into
// the window and copied from it, at times in every part of the show.
//
// The two are the same picture but not the same bytes: llvmpipe keeps the
// window's buffer upside down (rows top down, no alpha), so where a triangle's
// edge crosses a pixel, or a quad of pixels straddles a texture's mipmap
// levels, the two round differently. What differs is confined to such
// pixels: a picture out of place, a missing overlay, composition or bloom, or
// an incoming scene that did not cover its target would change far more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/support/show_frames.h"

namespace {
struct TargetPath : ShowFrames {
  void TearDown() override {
    demo.drawIntoTargets = true;
    demo.wipeOverLargerScene = true;
  }
  void renderBy(bool intoTargets, float t, std::vector<unsigned char>* pixels) {
    demo.drawIntoTargets = intoTargets;
    renderFromFixedEye(t, pixels);
  }
};
}  // namespace

TEST_F(TargetPath, DrawsTheSamePictureAsCopyingTheWindow) {
  ASSERT_TRUE(demo.targetsHaveDepth) << "llvmpipe draws into the targets with depth";
  const size_t pixels = (size_t)width * height;
  // The intro with a title, the tunnel, the cross-fade, the greetings, the
  // wipe, the end logo, the closing picture.
  for (float t : {35.0f, 90.0f, 108.7f, 130.0f, 155.0f, 200.0f, 238.0f}) {
    std::vector<unsigned char> copied, copiedAgain;
    // The first frame at t brings state that changes after drawing (the
    // greetings' rings) to t; two frames by the window path then show
    // that nothing else moves between frames at the same time.
    renderBy(false, t, &copied);
    renderBy(false, t, &copied);
    renderBy(false, t, &copiedAgain);
    ASSERT_EQ(copied, copiedAgain) << "frames at " << t << " s differ from one frame to the next";
    // The wipe is mixed from the two images here as on the window path; laid
    // over its larger scene it rounds once more along the front, which the
    // wipe mask's test measures. That way only the far bound applies.
    for (bool laidOver : {false, true}) {
      demo.wipeOverLargerScene = laidOver;
      renderBy(true, t, &rgba);
      ASSERT_EQ(copied.size(), rgba.size());
      size_t differing = 0, far = 0;
      for (size_t i = 0; i < rgba.size(); i += 4) {
        int largest = 0;
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(copied[i + c] - rgba[i + c]));
        differing += largest > 0;
        far += largest > 8;
      }
      if (!laidOver) {
        EXPECT_LE(differing, pixels * 2 / 100) << "at " << t << " s";
      }
      EXPECT_LE(far, pixels / 200) << "at " << t << " s" << (laidOver ? ", laid over" : "");
    }
  }
}

// In the middle of the wipe the incoming scene covers the left of the
// picture and the outgoing one the right; with either copy left black, its
// side of the picture goes dark by the target path too.
TEST_F(TargetPath, WipeShowsBothScenesOfItsPair) {
  const float t = 155.0f;
  renderBy(true, t, &rgba);
  renderBy(true, t, &rgba);
  auto meanBrightness = [&](int x0, int x1) {
    double sum = 0;
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x1; ++x) sum += at(x, y)[0] + at(x, y)[1] + at(x, y)[2];
    return sum / (3.0 * height * (x1 - x0));
  };
  EXPECT_GT(meanBrightness(0, width / 8), 20.0) << "the incoming end logo";
  EXPECT_GT(meanBrightness(width * 7 / 8, width), 20.0) << "the outgoing greetings";
}
