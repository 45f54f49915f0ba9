// The CPU matrices against the fixed pipeline's own stacks on a compatibility
// context: each case runs the same operations through both and the matrices
// must agree to 1e-6 in every element. The cases are what the scenes do:
// rotations about unnormalised and principal axes, frustum and ortho,
// translations and scales between pushes and pops, and pushes and pops past
// the stacks' ends.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gpu/matrix_stack.h"
#include "tests/support/gl_test_context.h"

namespace {

// One operation, done by both sides.
struct Step {
  // gl runs the fixed pipeline's call and cpu runs the matching gpu* call. Both capture their
  // arguments by value, so a Step stays valid after the builder that made it returns.
  std::function<void()> gl;
  std::function<void()> cpu;
};

// The GL enum and the GpuMatrixMode value are separate types, so each case names both.
Step mode(GLenum glMode, GpuMatrixMode cpuMode) {
  return {[=] { glMatrixMode(glMode); }, [=] { gpuMatrixMode(cpuMode); }};
}
Step rotate(float a, float x, float y, float z) {
  return {[=] { glRotatef(a, x, y, z); }, [=] { gpuRotatef(a, x, y, z); }};
}
Step translate(float x, float y, float z) {
  return {[=] { glTranslatef(x, y, z); }, [=] { gpuTranslatef(x, y, z); }};
}
Step scale(float x, float y, float z) {
  return {[=] { glScalef(x, y, z); }, [=] { gpuScalef(x, y, z); }};
}
Step frustum(double l, double r, double b, double t, double n, double f) {
  return {[=] { glFrustum(l, r, b, t, n, f); }, [=] { gpuFrustum(l, r, b, t, n, f); }};
}
Step ortho(double l, double r, double b, double t, double n, double f) {
  return {[=] { glOrtho(l, r, b, t, n, f); }, [=] { gpuOrtho(l, r, b, t, n, f); }};
}
// The vector is taken by value and copied into each closure, so m.data() still points at live
// storage when the step runs later.
Step multiplyd(std::vector<double> m) {
  return {[=] { glMultMatrixd(m.data()); }, [=] { gpuMultMatrixd(m.data()); }};
}
Step identity() {
  return {[] { glLoadIdentity(); }, [] { gpuLoadIdentity(); }};
}
// Repeated pushes let a case run past a stack's end. On the GL side the ignored calls leave
// errors, which the test drains afterwards.
Step push(int times = 1) {
  return {[=] {
            for (int i = 0; i < times; i++) glPushMatrix();
          },
          [=] {
            for (int i = 0; i < times; i++) gpuPushMatrix();
          }};
}
Step pop(int times = 1) {
  return {[=] {
            for (int i = 0; i < times; i++) glPopMatrix();
          },
          [=] {
            for (int i = 0; i < times; i++) gpuPopMatrix();
          }};
}

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// Column-major, as glMultMatrixd reads it: elements 12 to 14 are the translation (-1.5, 2.25,
// -40.125), and the last row is 0, 0, 0, 1.
const double lookAtLike[16] = {0.8, 0.1, -0.59, 0, 0, 0.98, 0.17, 0, 0.6, -0.13, 0.79, 0, -1.5, 2.25, -40.125, 1};

// The push-past-top case counts on a 32-matrix model-view stack: the bottom matrix plus 31 pushes
// fill it, so the next push is the one ignored. The pop that follows then removes the last matrix
// that was really pushed.
std::vector<Case> cases() {
  return {
      {"rotation about an unnormalised axis", {rotate(37.5f, 1.0f, 2.0f, 3.0f)}},
      {"rotation about a long negative axis", {rotate(-123.25f, -4.0f, 0.5f, 7.0f), rotate(10.0f, 0.0f, 0.0f, 2.0f)}},
      {"rotations about the principal axes",
       {rotate(15.0f, 0, 1, 0), rotate(-90.0f, 1, 0, 0), rotate(33.3f, 0, 0, -1), rotate(400.0f, 0, -3, 0)}},
      {"the scenes' camera",
       {mode(GL_PROJECTION, GPU_PROJECTION), identity(), frustum(-0.0414, 0.0414, -0.0233, 0.0233, 0.1, 1000.0),
        mode(GL_MODELVIEW, GPU_MODELVIEW), identity(), multiplyd({lookAtLike, lookAtLike + 16}),
        translate(-1.5f, 2.25f, -40.125f), rotate(72.0f, 0.3f, 0.9f, 0.1f), scale(0.5f, 0.5f, 2.0f)}},
      {"an off-centre frustum", {mode(GL_PROJECTION, GPU_PROJECTION), frustum(-1.0, 3.0, -0.5, 2.0, 0.5, 64.0)}},
      {"the 2D set-up's ortho",
       {mode(GL_PROJECTION, GPU_PROJECTION), identity(), ortho(0, 640, 360, 0, -1, 1), mode(GL_MODELVIEW, GPU_MODELVIEW),
        identity(), translate(12.0f, 7.5f, 0.0f)}},
      {"an ortho on top of a rotation", {rotate(30.0f, 1, 1, 0), ortho(-2.5, 4.0, -1.0, 1.0, 0.25, 8.0)}},
      {"push, change, pop",
       {translate(1, 2, 3), push(), rotate(45.0f, 0, 1, 1), scale(3, 3, 3), pop(), rotate(10.0f, 1, 0, 0)}},
      {"nested pushes and pops",
       {push(), translate(1, 0, 0), push(), rotate(20.0f, 0, 0, 1), push(), scale(2, 2, 2), pop(2), translate(0, 5, 0)}},
      {"a push past the model-view stack's top is ignored",
       {translate(1, 1, 1), push(31), translate(5, 0, 0), push(), translate(0, 7, 0), pop(), translate(0, 0, 2)}},
      {"a pop of the last matrix is ignored", {rotate(5.0f, 0, 1, 0), pop(), translate(2, 0, 0)}},
      {"the projection stack keeps its own depth",
       {mode(GL_PROJECTION, GPU_PROJECTION), frustum(-1, 1, -1, 1, 1, 10), push(), ortho(0, 1, 0, 1, -1, 1), pop(),
        mode(GL_MODELVIEW, GPU_MODELVIEW), translate(0, 0, -3)}},
  };
}

// The tolerance is an absolute 1e-6 per element, so it only suits cases whose matrix entries stay
// small.
void expectSame(const std::string& what, const float* gl, const float* cpu) {
  for (int i = 0; i < 16; i++) EXPECT_NEAR(gl[i], cpu[i], 1e-6) << what << ", element " << i;
}

class MatrixStackTest : public ::testing::Test {
 protected:
  GlTestContext gl;
  // glMatrixMode, glPushMatrix and the matrix getters exist only on a compatibility context.
  void SetUp() override { ASSERT_TRUE(gl.create(64, 64)) << "a compatibility GL context under Xvfb"; }
};

TEST_F(MatrixStackTest, AgreesWithGlsOwnStacks) {
  for (const Case& c : cases()) {
    // Only the current matrix of each GL stack is reset here. The model-view depth is brought back
    // to the bottom by the pops at the end of the previous case.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // glGetError returns one error flag per call, so it is called until it reports none, and a
    // leftover flag cannot be mistaken for this case's.
    while (glGetError() != GL_NO_ERROR) {
    }
    gpuResetMatrices();
    for (const Step& step : c.steps) {
      // Both sides run each step before the next one, so a mode switch applies to the same
      // operations on both sides.
      step.gl();
      step.cpu();
    }
    while (glGetError() != GL_NO_ERROR) {  // the ignored pushes and pops raise errors
    }
    float modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    expectSame(c.name + " (model-view)", modelView, gpuModelViewMatrix());
    expectSame(c.name + " (projection)", projection, gpuProjectionMatrix());
    // Back at the bottom of both stacks, the two still agree: the depths matched.
    glMatrixMode(GL_MODELVIEW);
    gpuMatrixMode(GPU_MODELVIEW);
    // Forty pops is more than any depth these cases reach, so both stacks end at their bottom
    // matrix. That matrix matches only if each side ignored the same pushes.
    for (int i = 0; i < 40; i++) {
      glPopMatrix();
      gpuPopMatrix();
    }
    // The pops past the bottom leave a GL error, which is cleared here.
    glGetError();
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    expectSame(c.name + " (model-view at the bottom)", modelView, gpuModelViewMatrix());
  }
}

// The product the programs get is GL's projection times model-view, and the
// normal matrix is the model-view's inverse transpose.
TEST_F(MatrixStackTest, ProductAndNormalMatrixAsGlHandsThemToPrograms) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.5, 0.5, -0.3, 0.3, 0.5, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1.0f, -2.0f, -9.0f);
  glRotatef(50.0f, 0.2f, 1.0f, 0.4f);
  glScalef(1.5f, 0.5f, 2.0f);
  // The CPU side starts from reset matrices and repeats the same frustum, translate, rotate and
  // scale calls that were just made on GL.
  gpuResetMatrices();
  gpuMatrixMode(GPU_PROJECTION);
  gpuFrustum(-0.5, 0.5, -0.3, 0.3, 0.5, 100.0);
  gpuMatrixMode(GPU_MODELVIEW);
  gpuTranslatef(1.0f, -2.0f, -9.0f);
  gpuRotatef(50.0f, 0.2f, 1.0f, 0.4f);
  gpuScalef(1.5f, 0.5f, 2.0f);

  float modelView[16], projection[16], product[16], expected[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // GL's projection stack computes projection × model-view itself, giving the reference product.
  // This overwrites GL's projection matrix, which nothing reads afterwards.
  glMatrixMode(GL_PROJECTION);
  glMultMatrixf(modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, expected);
  gpuModelViewProjectionMatrix(product);
  // The tolerance scales with each element's size, because the product's entries are larger than
  // the 1e-6 absolute tolerance allows for.
  for (int i = 0; i < 16; i++) EXPECT_NEAR(expected[i], product[i], 1e-5 * (1.0 + std::fabs(expected[i]))) << i;

  // The normal matrix times the model-view's upper 3x3 is the identity's
  // transpose partner: N^T * M3 = I.
  float normal[9];
  gpuNormalMatrix(normal);
  for (int row = 0; row < 3; row++)
    for (int column = 0; column < 3; column++) {
      double sum = 0;
      // Read column-major, normal[row*3+k] is N(k,row) and modelView[column*4+k] is M(k,column).
      // The sum is therefore element (row,column) of Nᵀ·M3, which is the identity exactly when N
      // is M3's inverse transpose.
      for (int k = 0; k < 3; k++) sum += (double)normal[row * 3 + k] * modelView[column * 4 + k];
      EXPECT_NEAR(row == column ? 1.0 : 0.0, sum, 1e-6) << row << "," << column;
    }
}

}  // namespace
