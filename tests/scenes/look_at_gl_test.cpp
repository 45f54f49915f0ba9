// lookAt on the GL layer's model-view matrix gives what gluLookAt gives on
// GL's own stack, and looking down -z from (0, 0, 1) leaves nothing but the
// translation by the eye.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "effects/camera_math.h"
#include "gpu/matrix_stack.h"
#include "tests/support/gl_test_context.h"

TEST(LookAtGl, LookingDownMinusZIsAPureTranslation) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(64, 64));
  gpuMatrixMode(GPU_MODELVIEW);
  gpuLoadIdentity();
  lookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
  const float* m = gpuModelViewMatrix();
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << i;
}

TEST(LookAtGl, TheLayersLookAtIsGlusOnGlsStack) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(64, 64));
  struct Case {
    double eye[3], centre[3], up[3];
  };
  const Case cases[] = {
      {{12.5, 3.0, -7.25}, {0.3, 0.9, 0.0}, {0, 1, 0}},  // a camera cut of the end logo
      {{-4.0, 9.0, 2.0}, {0.0, 0.0, 0.0}, {0, 0, 1}},
      {{0.0, -2.0, 20.0}, {1.0, -1.0, 0.5}, {0.2, 1, 0}},  // an up vector not at right angles
  };
  for (const Case& c : cases) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.5f, -1.0f, -3.0f);  // lookAt multiplies what is there
    gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.centre[0], c.centre[1], c.centre[2], c.up[0], c.up[1], c.up[2]);
    float glu[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, glu);
    gpuMatrixMode(GPU_MODELVIEW);
    gpuLoadIdentity();
    gpuTranslatef(0.5f, -1.0f, -3.0f);
    lookAt(c.eye[0], c.eye[1], c.eye[2], c.centre[0], c.centre[1], c.centre[2], c.up[0], c.up[1], c.up[2]);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(gpuModelViewMatrix()[i], glu[i], 2e-6) << "eye " << c.eye[0] << ", " << i;
  }
}
