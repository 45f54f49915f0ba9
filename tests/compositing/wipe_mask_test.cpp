// The wipe's scenes drawn only where the wipe shows them (WipeMask), against
// both drawn in full: the same bytes through the whole wipe, the same picture
// within a step of 8-bit colour when the wipe is laid over the larger scene,
// and the part that is left out really is left out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/show_frames.h"

namespace {
struct WipeMaskFrames : ShowFrames {
  void TearDown() override {
    demo.maskWipeScenes = true;
    demo.wipeOverLargerScene = true;
  }
  void renderWith(bool masked, bool overLarger, float t, std::vector<unsigned char>* pixels) {
    demo.maskWipeScenes = masked;
    demo.wipeOverLargerScene = overLarger;
    renderFromFixedEye(t, pixels);
  }
  // The share of the target's pixels that are black, as the frame left it.
  static double blackShare(const RenderTarget& target) {
    std::vector<unsigned char> texels((size_t)target.width * target.height * 4);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    size_t black = 0;
    for (size_t i = 0; i < texels.size(); i += 4) black += texels[i] == 0 && texels[i + 1] == 0 && texels[i + 2] == 0;
    return (double)black / (texels.size() / 4);
  }
};
}  // namespace

// From the first frame that composes (154 s itself draws no wipe) to the
// last, through the soft front's every stage. Mixing the two masked images
// gives the full frames' bytes exactly. Laying one over the other blends in
// the framebuffer, which rounds once more: no byte may be off by more than
// 2.
TEST_F(WipeMaskFrames, MaskedWipeDrawsTheSamePicture) {
  ASSERT_TRUE(demo.wipeMask.ready()) << "the mask texture was read into cells";
  ASSERT_NE(demo.wipeOverEffect.technique, nullptr) << "the wipe laid over a scene has its effect";
  size_t blended = 0;
  for (float t : {154.05f, 154.3f, 154.6f, 155.0f, 155.3f, 155.6f, 155.8f, 155.97f}) {
    std::vector<unsigned char> full, mixed, laidOver;
    // The first frame at t brings state that changes after drawing (the
    // greetings' rings) to t.
    renderWith(false, false, t, &full);
    renderWith(false, false, t, &full);
    renderWith(true, false, t, &mixed);
    renderWith(true, true, t, &laidOver);
    ASSERT_EQ(full.size(), mixed.size());
    ASSERT_EQ(full.size(), laidOver.size());
    size_t differing = 0, farOff = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      differing += full[i] != mixed[i];
      farOff += std::abs(full[i] - laidOver[i]) > 2;
      blended += full[i] != laidOver[i];
    }
    EXPECT_EQ(differing, 0u) << "mixed, at " << t << " s";
    EXPECT_EQ(farOff, 0u) << "laid over, at " << t << " s";
  }
  // Mixing gave the full frames' bytes exactly, so rounding steps show that
  // the frames were really laid over.
  EXPECT_GT(blended, 0u);
}

// Before the front reaches the screen the incoming end logo gets no pixel,
// and after it has passed the outgoing greetings get none: with the mask
// their targets stay black but for the section caption, which is drawn over
// every scene without a depth test. The scene that shows is drawn straight
// into frameCopy when the wipe is laid over it, so the hidden one keeps its
// own target either way.
TEST_F(WipeMaskFrames, SceneTheWipeHidesStaysBlack) {
  struct Case {
    float t;
    const RenderTarget* hidden;
    const char* name;
  } cases[] = {{154.1f, &demo.incomingCopy, "the end logo before the front"},
               {155.95f, &demo.outgoingCopy, "the greetings after the front"}};
  for (const Case& c : cases) {
    renderWith(false, false, c.t, &rgba);
    EXPECT_LT(blackShare(*c.hidden), 0.1) << c.name << ", drawn in full";
    for (bool overLarger : {false, true}) {
      renderWith(true, overLarger, c.t, &rgba);
      EXPECT_GT(blackShare(*c.hidden), 0.9) << c.name << ", masked" << (overLarger ? ", laid over" : "");
    }
  }
}
