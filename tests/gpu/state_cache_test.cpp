// The state cache: a saved state restored after changes is what GL holds
// again, a program changed through the cache tells the effect runtime, and a
// streamed quad lands where its vertices say in the current colour.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "gpu/attributes.h"
#include "gpu/builtin_programs.h"
#include "gpu/matrix_stack.h"
#include "gpu/state_cache.h"
#include "gpu/stream_draw.h"
#include "tests/support/gl_test_context.h"

namespace {

// Counts how often the program-change hook fires. The program-change test sets it to 0 after
// installing countProgramChange as gpuProgramChanged, so each later step can be checked against an
// exact count.
int programChanges = 0;
void countProgramChange() { programChanges++; }

// Each test gets a fresh 64x64 context and fails at once if none can be made. TearDown clears
// gpuProgramChanged so that a hook one test installed is not called from a later test.
class StateCacheTest : public ::testing::Test {
 protected:
  GlTestContext gl;
  void SetUp() override { ASSERT_TRUE(gl.create(64, 64)) << "a compatibility GL context under Xvfb"; }
  void TearDown() override { gpuProgramChanged = nullptr; }
};

// Reads a single integer of GL state. The value starts at 0, which is what is returned if the
// query writes nothing.
GLint glInteger(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// The state is saved before any change, so `saved` holds the context's defaults. The restore must
// therefore bring back blending and depth test off, ONE/ZERO blending, LESS, depth writes on, BACK
// culling, a viewport at 0 with the context's width of 64, and all four colour channels writable.
TEST_F(StateCacheTest, RestoringASavedStateGivesGlItsValuesBack) {
  GpuState saved = gpuState;
  gpuEnable(GL_BLEND, true);
  gpuBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gpuEnable(GL_DEPTH_TEST, true);
  gpuDepthFunc(GL_LEQUAL);
  gpuDepthMask(false);
  gpuViewport(3, 4, 20, 30);
  gpuCullFace(GL_FRONT);
  gpuColorMask(true, false, true, false);
  // These checks prove the cache wrote through to GL, so the checks after the restore show a real
  // restore and not unchanged state.
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(GL_SRC_ALPHA, glInteger(GL_BLEND_SRC_RGB));
  EXPECT_EQ(GL_LEQUAL, glInteger(GL_DEPTH_FUNC));
  gpuRestoreState(saved);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(GL_ONE, glInteger(GL_BLEND_SRC_RGB));
  EXPECT_EQ(GL_ZERO, glInteger(GL_BLEND_DST_RGB));
  EXPECT_EQ(GL_LESS, glInteger(GL_DEPTH_FUNC));
  EXPECT_EQ(GL_TRUE, glInteger(GL_DEPTH_WRITEMASK));
  EXPECT_EQ(GL_BACK, glInteger(GL_CULL_FACE_MODE));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(0, viewport[0]);
  EXPECT_EQ(64, viewport[2]);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  // The green and alpha channels were switched off by gpuColorMask above, and only the restore can
  // turn them back on.
  EXPECT_TRUE(mask[1] && mask[3]);
}

TEST_F(StateCacheTest, AProgramChangedThroughTheCacheIsReported) {
  ASSERT_EQ(0, gpuBuildBuiltinPrograms()) << gpuBuiltinProgramsFailure();
  gpuProgramChanged = countProgramChange;
  programChanges = 0;
  gpuUseFlatColorProgram();
  EXPECT_EQ(1, programChanges);
  gpuUseFlatColorProgram();  // already current: nothing changes
  EXPECT_EQ(1, programChanges);
  gpuUseTexturedProgram();
  EXPECT_EQ(2, programChanges);
  // `saved` holds the textured program. Switching to 0 and then restoring makes two real changes,
  // and each is reported once.
  GpuState saved = gpuState;
  gpuUseProgram(0);
  EXPECT_EQ(3, programChanges);
  gpuRestoreState(saved);
  EXPECT_EQ(4, programChanges);
  EXPECT_EQ((GLint)saved.program, glInteger(GL_CURRENT_PROGRAM));
}

// The orthographic projection maps 0..64 onto the 64-pixel viewport, so vertex units are pixels
// and the quad covers x 0..32.
TEST_F(StateCacheTest, AStreamedQuadIsTwoTrianglesInTheCurrentColour) {
  ASSERT_EQ(0, gpuBuildBuiltinPrograms()) << gpuBuiltinProgramsFailure();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gpuMatrixMode(GPU_PROJECTION);
  gpuLoadIdentity();
  gpuOrtho(0, 64, 0, 64, -1, 1);
  gpuMatrixMode(GPU_MODELVIEW);
  gpuLoadIdentity();
  // A green of 0.5 becomes 127.5 in an 8-bit channel, so the read can be 127 or 128. That is why
  // the check below uses a tolerance of 1.
  gpuColor4f(1.0f, 0.5f, 0.0f, 1.0f);
  gpuUseFlatColorProgram();
  // The left half, as a quad: both of its triangles must be filled.
  const float quad[] = {0, 0, 32, 0, 32, 64, 0, 64};
  gpuStreamDraw(GPU_QUADS, quad, 4, 2, 0);
  unsigned char pixels[4][4];
  // Whichever diagonal splits the quad, (4,60) and (28,4) lie on opposite sides of it. For the
  // diagonal y = 2x, at x = 4 the line is at y = 8, and 60 > 8 while 4 < 8. So a missing triangle
  // leaves one of those two pixels black.
  const int at[4][2] = {{4, 60}, {28, 4}, {4, 4}, {48, 32}};  // both triangles, a corner, outside
  for (int i = 0; i < 4; i++) glReadPixels(at[i][0], at[i][1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[i]);
  // Only the three pixels inside the quad are checked for colour. The outside pixel is checked
  // only for a red of 0.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(255, pixels[i][0]) << "pixel " << i;
    EXPECT_NEAR(128, pixels[i][1], 1) << "pixel " << i;
  }
  EXPECT_EQ(0, pixels[3][0]);
  EXPECT_EQ(GL_NO_ERROR, glGetError());
}

}  // namespace
