// The wipe's scenes drawn only where the wipe shows them (WipeMask), against
// both drawn in full: the same bytes through the whole wipe, and the part
// that is left out really is left out.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/show_frames.h"

namespace {
struct WipeMaskFrames : ShowFrames {
  void TearDown() override { demo.maskWipeScenes = true; }
  void renderWith(bool masked, float t, std::vector<unsigned char>* pixels) {
    demo.maskWipeScenes = masked;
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

TEST_F(WipeMaskFrames, MaskedWipeDrawsTheSameBytes) {
  ASSERT_TRUE(demo.wipeMask.ready()) << "the mask texture was read into cells";
  // From the first frame that composes (154 s itself draws no wipe) to the
  // last, through the soft front's every stage.
  for (float t : {154.05f, 154.3f, 154.6f, 155.0f, 155.3f, 155.6f, 155.8f, 155.97f}) {
    std::vector<unsigned char> full, masked;
    // The first frame at t brings state that changes after drawing (the
    // greetings' rings) to t.
    renderWith(false, t, &full);
    renderWith(false, t, &full);
    renderWith(true, t, &masked);
    ASSERT_EQ(full.size(), masked.size());
    size_t differing = 0;
    for (size_t i = 0; i < full.size(); ++i) differing += full[i] != masked[i];
    EXPECT_EQ(differing, 0u) << "at " << t << " s";
  }
}

// Before the front reaches the screen the incoming end logo gets no pixel,
// and after it has passed the outgoing greetings get none: with the mask
// their targets stay black but for the section caption, which is drawn over
// every scene without a depth test.
TEST_F(WipeMaskFrames, SceneTheWipeHidesStaysBlack) {
  struct Case {
    float t;
    const RenderTarget* hidden;
    const char* name;
  } cases[] = {{154.1f, &demo.incomingCopy, "the end logo before the front"},
               {155.95f, &demo.outgoingCopy, "the greetings after the front"}};
  for (const Case& c : cases) {
    renderWith(false, c.t, &rgba);
    EXPECT_LT(blackShare(*c.hidden), 0.1) << c.name << ", drawn in full";
    renderWith(true, c.t, &rgba);
    EXPECT_GT(blackShare(*c.hidden), 0.9) << c.name << ", masked";
  }
}
