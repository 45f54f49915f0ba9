// lookAt on a real GL matrix stack: looking down -z from (0, 0, 1) leaves
// nothing but the translation by the eye.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "effects/camera_math.h"
#include "tests/support/gl_test_context.h"

TEST(LookAtGl, LookingDownMinusZIsAPureTranslation) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(64, 64));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  lookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
  double m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-12) << i;
}
