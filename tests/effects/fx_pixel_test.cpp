// A full-screen pass drawn for real: a 2x2 picture sampled through a sampler
// parameter and scaled by a float parameter lands in the four quarters of the
// window with the expected colours.
#include <gtest/gtest.h>

#include "tests/effects/fx_test_util.h"
#include "tests/support/gl_test_context.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixelAt(int x, int y) {
  unsigned char p[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

void drawFullScreenQuad() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
}

TEST(FxPixel, SampledTextureScaledByAFloatParameter) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(64, 64));
  FxContext* context = fxCreateContext();
  FxEffect* effect = fxCreateEffect(context, fixtureText("textured_scale.cgfx").c_str(), nullptr);
  ASSERT_NE(effect, nullptr) << fxGetLastListing(context);
  FxTechnique* technique = fxGetFirstTechnique(effect);
  ASSERT_TRUE(fxValidateTechnique(technique)) << fxGetLastListing(context);

  // Rows from the bottom: texel (0,0) is the window's lower-left quarter.
  const unsigned char texels[] = {200, 100, 40,  255, 20,  240, 120, 255,  //
                                  80,  160, 250, 255, 255, 255, 255, 255};
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glBindTexture(GL_TEXTURE_2D, 0);  // the pass binds it, not us

  struct Quarter {
    int x, y;
    Rgb texel;
  } quarters[] = {
      {16, 16, {200, 100, 40}}, {48, 16, {20, 240, 120}}, {16, 48, {80, 160, 250}}, {48, 48, {255, 255, 255}}};
  for (float factor : {0.5f, 0.25f}) {
    SCOPED_TRACE(factor);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fxSetupSampler(fxGetNamedEffectParameter(effect, "samColor"), texture);
    fxSetParameter1f(fxGetNamedEffectParameter(effect, "factor"), factor);
    FxPass* pass = fxGetFirstPass(technique);
    fxSetPassState(pass);
    drawFullScreenQuad();
    fxResetPassState(pass);
    for (const Quarter& q : quarters) {
      Rgb got = pixelAt(q.x, q.y);
      EXPECT_NEAR(got.r, q.texel.r * factor, 1.0) << "at " << q.x << "," << q.y;
      EXPECT_NEAR(got.g, q.texel.g * factor, 1.0) << "at " << q.x << "," << q.y;
      EXPECT_NEAR(got.b, q.texel.b * factor, 1.0) << "at " << q.x << "," << q.y;
    }
  }
  EXPECT_EQ(fxGetError(), FX_NO_ERROR);
  glDeleteTextures(1, &texture);
  fxDestroyContext(context);
}

// Setting the pass that is still applied skips the program and the states
// but must still pick up a new texture and a new value, and a reset must make
// the next set a full one again.
TEST(FxPixel, SettingAnAppliedPassAgainPicksUpNewTexturesAndValues) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(64, 64));
  FxContext* context = fxCreateContext();
  FxEffect* effect = fxCreateEffect(context, fixtureText("textured_scale.cgfx").c_str(), nullptr);
  ASSERT_NE(effect, nullptr) << fxGetLastListing(context);
  FxTechnique* technique = fxGetFirstTechnique(effect);
  ASSERT_TRUE(fxValidateTechnique(technique)) << fxGetLastListing(context);
  const unsigned char red[] = {200, 0, 0, 255}, green[] = {0, 200, 0, 255};
  GLuint textures[2];
  glGenTextures(2, textures);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, textures[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, i == 0 ? red : green);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  FxParameter* sampler = fxGetNamedEffectParameter(effect, "samColor");
  FxParameter* factor = fxGetNamedEffectParameter(effect, "factor");
  FxPass* pass = fxGetFirstPass(technique);

  struct Step {
    int texture;
    float factor;
    bool resetAfter;
    Rgb expected;
  } steps[] = {
      {0, 1.0f, false, {200, 0, 0}},  // full set, left applied
      {1, 1.0f, false, {0, 200, 0}},  // applied: the new texture is bound
      {1, 0.5f, true, {0, 100, 0}},   // applied: the new value is uploaded; then reset
      {0, 0.5f, false, {100, 0, 0}},  // a full set again
  };
  for (const Step& step : steps) {
    fxSetupSampler(sampler, textures[step.texture]);
    fxSetParameter1f(factor, step.factor);
    fxSetPassState(pass);
    drawFullScreenQuad();
    if (step.resetAfter) fxResetPassState(pass);
    Rgb got = pixelAt(32, 32);
    EXPECT_NEAR(got.r, step.expected.r, 1.0) << step.texture << " " << step.factor;
    EXPECT_NEAR(got.g, step.expected.g, 1.0) << step.texture << " " << step.factor;
  }
  fxResetPassState(pass);
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(fxGetError(), FX_NO_ERROR);
  glDeleteTextures(2, textures);
  fxDestroyContext(context);
}

}  // namespace
