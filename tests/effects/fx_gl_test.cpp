// The effect runtime on a real GL (llvmpipe under Xvfb): validation and its
// fallback, GLSL errors quoting effect-file lines, what setting and resetting
// a pass does to GL state and texture units, and state matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gpu/matrix_stack.h"
#include "tests/effects/fx_test_util.h"
#include "tests/support/gl_test_context.h"

namespace {

// Each test gets a fresh 64×64 GL context and a fresh effect context. Errors reported through the
// handler are collected in record, so tests can check which codes arrived and how many.
struct FxGlTest : ::testing::Test {
  GlTestContext gl;
  FxContext* context = nullptr;
  HandlerRecord record;
  // If the GL context cannot be made, ASSERT_TRUE stops SetUp with a fatal failure and gtest skips
  // the test body. The handler is installed before any effect is loaded, so parse errors are
  // recorded too.
  void SetUp() override {
    ASSERT_TRUE(gl.create(64, 64));
    context = fxCreateContext();
    fxSetErrorHandler(context, recordingHandler, &record);
  }
  // Destroys whatever context is current when the test ends. A test that destroys context itself
  // must put a new one in its place for this to free.
  void TearDown() override { fxDestroyContext(context); }
  // A failed parse adds the listing to the test's failure message but still returns null, so
  // callers ASSERT_NE before they use the effect.
  FxEffect* load(const char* fixture) {
    FxEffect* effect = fxCreateEffect(context, fixtureText(fixture).c_str(), nullptr);
    EXPECT_NE(effect, nullptr) << fxGetLastListing(context);
    return effect;
  }
};

// Starts at -1, so a query GL refuses leaves a value that no check here expects.
GLint intState(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

// Selects the unit to read its binding, then always goes back to unit 0, so a query does not
// disturb the active-unit checks that come after it.
GLint boundTexture(GLenum unit, GLenum binding) {
  glActiveTexture(unit);
  GLint texture = intState(binding);
  glActiveTexture(GL_TEXTURE0);
  return texture;
}

TEST_F(FxGlTest, RicherTechniqueFailsAndThePlainOneValidates) {
  FxEffect* effect = load("rich_and_plain.cgfx");
  ASSERT_NE(effect, nullptr);
  FxTechnique* rich = fxGetFirstTechnique(effect);
  // The fixture's second technique in file order; the richer one comes first.
  FxTechnique* plain = fxGetNextTechnique(rich);
  EXPECT_FALSE(fxValidateTechnique(rich));
  std::string listing = fxGetLastListing(context);
  // rfind at position 0 checks that the listing starts with this header. The header names the
  // technique, the failing program and the effect-file line where that program begins.
  EXPECT_EQ(listing.rfind("technique 'Rich' did not validate:\nfragment_program 'richFragment' (from line 5):\n", 0),
            0u)
      << listing;
  // The directive moved in front of the declarations still names its own line.
  EXPECT_NE(listing.find(":6("), std::string::npos) << listing;
  // The listing carries the name used in the failing directive.
  EXPECT_NE(listing.find("GL_VV_imaginary_feature"), std::string::npos) << listing;
  // The failed validation reports exactly one compiler error to the handler.
  EXPECT_EQ(record.errors, std::vector<int>{FX_COMPILER_ERROR});
  EXPECT_TRUE(fxValidateTechnique(plain));
  EXPECT_FALSE(fxValidateTechnique(rich));  // the answer is kept, not recompiled
  // Validating plain, and asking about rich a second time, add no reports, so only the first error
  // is in record.
  EXPECT_EQ(record.errors.size(), 1u);
  // A pass of the failed technique is refused rather than half applied.
  fxSetPassState(fxGetFirstPass(rich));
  EXPECT_EQ(fxGetError(), FX_INVALID_TECHNIQUE_ERROR);
  // No program is bound, so nothing of the refused pass reached GL.
  EXPECT_EQ(intState(GL_CURRENT_PROGRAM), 0);
}

TEST_F(FxGlTest, GlslErrorsQuoteTheEffectFileLine) {
  FxEffect* effect = load("glsl_error.cgfx");
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(fxValidateTechnique(fxGetFirstTechnique(effect)));
  std::string listing = fxGetLastListing(context);
  // The misspelt name sits on line 9 of the file.
  EXPECT_NE(listing.find(":9("), std::string::npos) << listing;
  // Besides the line, the listing quotes the misspelt identifier.
  EXPECT_NE(listing.find("fragColour"), std::string::npos) << listing;
}

// The same file at a version where #line counts differently still points at
// the right line.
TEST_F(FxGlTest, LineNumbersHoldForNewerGlslVersions) {
  const char* source =
      "float factor;\n"
      "fragment_program f {\n"
      "  #version 330 compatibility\n"
      "  out vec4 colour;\n"
      "  void main() {\n"
      "    colour = vec4(factor) * undefinedThing;\n"
      "  }\n"
      "}\n"
      "technique T { pass { FragmentProgram = f; } }\n";
  FxEffect* effect = fxCreateEffect(context, source, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(fxValidateTechnique(fxGetFirstTechnique(effect)));
  std::string listing = fxGetLastListing(context);
  EXPECT_NE(listing.find(":6("), std::string::npos) << listing;
}

TEST_F(FxGlTest, PassSetsStatesAndTexturesAndResetRestoresTheDefaults) {
  FxEffect* effect = load("pass_states.cgfx");
  ASSERT_NE(effect, nullptr);
  FxTechnique* technique = fxGetFirstTechnique(effect);
  ASSERT_TRUE(fxValidateTechnique(technique)) << fxGetLastListing(context);
  // Three textures: a 2D one for samColor, a cube map for samEnv, and one for samUnused.
  GLuint textures[3];
  glGenTextures(3, textures);
  // Binding each name once gives it its target, 2D or cube map. Both bindings are then cleared, so
  // any binding seen later came from the pass.
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glBindTexture(GL_TEXTURE_CUBE_MAP, textures[1]);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  fxSetupSampler(fxGetNamedEffectParameter(effect, "samColor"), textures[0]);
  fxSetupSampler(fxGetNamedEffectParameter(effect, "samEnv"), textures[1]);
  // samUnused also gets a texture, which shows that a sampler no program reads is given no unit.
  fxSetupSampler(fxGetNamedEffectParameter(effect, "samUnused"), textures[2]);

  FxPass* pass = fxGetFirstPass(technique);
  fxSetPassState(pass);
  EXPECT_NE(intState(GL_CURRENT_PROGRAM), 0);
  // After binding its samplers, the pass leaves unit 0 active.
  EXPECT_EQ(intState(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  // Units in declaration order among the samplers the programs use.
  EXPECT_EQ(boundTexture(GL_TEXTURE0, GL_TEXTURE_BINDING_2D), (GLint)textures[0]);
  EXPECT_EQ(boundTexture(GL_TEXTURE1, GL_TEXTURE_BINDING_CUBE_MAP), (GLint)textures[1]);
  // Unit 2 stays empty: samUnused is declared but not used, so no unit is assigned to it.
  EXPECT_EQ(boundTexture(GL_TEXTURE2, GL_TEXTURE_BINDING_2D), 0);
  // Unit 0 is active, so this rebinds textures[0] there in order to read its parameters.
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  GLint wrap = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(wrap, GL_MIRRORED_REPEAT);  // the sampler's states went into the texture
  // Each state holds the value the pass sets and the value reset returns. The same table is
  // checked after set and after reset.
  struct Expected {
    const char* what;
    GLenum name;
    GLint set;
    GLint reset;
  } expected[] = {
      {"blend", GL_BLEND, 1, 0},
      {"blend source", GL_BLEND_SRC_RGB, GL_SRC_ALPHA, GL_ONE},
      {"blend destination", GL_BLEND_DST_RGB, GL_ONE, GL_ZERO},
      {"blend equation", GL_BLEND_EQUATION_RGB, GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD},
      {"depth test", GL_DEPTH_TEST, 1, 0},
      {"depth function", GL_DEPTH_FUNC, GL_LEQUAL, GL_LESS},
      {"depth mask", GL_DEPTH_WRITEMASK, 0, 1},
      {"culling", GL_CULL_FACE, 1, 0},
      {"culled face", GL_CULL_FACE_MODE, GL_FRONT, GL_BACK},
      {"front face", GL_FRONT_FACE, GL_CW, GL_CCW},
  };
  for (const Expected& e : expected) EXPECT_EQ(intState(e.name), e.set) << e.what << " after set";
  // The color mask is read as four booleans, and only alpha is checked: the pass turns alpha
  // writes off and reset turns them back on.
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_EQ(mask[3], GL_FALSE);

  fxResetPassState(pass);
  for (const Expected& e : expected) EXPECT_EQ(intState(e.name), e.reset) << e.what << " after reset";
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_EQ(mask[3], GL_TRUE);
  // Reset also unbinds the program and the textures on both units, and it raises neither a GL
  // error nor a handler report.
  EXPECT_EQ(intState(GL_CURRENT_PROGRAM), 0);
  EXPECT_EQ(intState(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(boundTexture(GL_TEXTURE0, GL_TEXTURE_BINDING_2D), 0);
  EXPECT_EQ(boundTexture(GL_TEXTURE1, GL_TEXTURE_BINDING_CUBE_MAP), 0);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  EXPECT_TRUE(record.errors.empty());
  glDeleteTextures(3, textures);
}

// Values a pass uploads, read back from the program GL holds.
std::vector<float> uniformValue(const char* name, int count) {
  // Reads from whichever program is current, so it only works between fxSetPassState and
  // fxResetPassState.
  GLint program = intState(GL_CURRENT_PROGRAM);
  // Sixteen slots are filled with -99 so that a uniform GL does not write shows up plainly. The
  // vector is then cut down to count.
  std::vector<float> values(16, -99.0f);
  glGetUniformfv(program, glGetUniformLocation(program, name), values.data());
  values.resize(count);
  return values;
}

// GL's own matrix, 16 floats in column-major order.
std::vector<float> glMatrix(GLenum which) {
  std::vector<float> m(16);
  glGetFloatv(which, m.data());
  return m;
}

// ASSERT_EQ returns from this helper only, not from the test. Elements are compared one by one,
// and the index goes into the message.
void expectNear(const std::vector<float>& a, const std::vector<float>& b, float tolerance) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); i++) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

// m is column-major, so element (row r, column c) sits at c * 4 + r, and t puts it at r * 4 + c.
// For example, m[1] (row 1, column 0) lands in t[4].
std::vector<float> transposed(const std::vector<float>& m) {
  std::vector<float> t(16);
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++) t[r * 4 + c] = m[c * 4 + r];
  return t;
}

TEST_F(FxGlTest, StateMatricesMatchTheLayersMatricesAsGlBuildsThem) {
  FxEffect* effect = load("matrices.cgfx");
  ASSERT_NE(effect, nullptr);
  FxTechnique* technique = fxGetFirstTechnique(effect);
  ASSERT_TRUE(fxValidateTechnique(technique)) << fxGetLastListing(context);
  // The same steps through GL's own stacks and the GL layer's, which the
  // runtime reads.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.8, 0.8, -0.45, 0.45, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1.5f, -2.0f, -12.0f);
  glRotatef(33.0f, 0.3f, 1.0f, 0.2f);
  glScalef(2.0f, 0.5f, 1.5f);
  // The same frustum and transforms again, through the GL layer this time.
  gpuMatrixMode(GPU_PROJECTION);
  gpuLoadIdentity();
  gpuFrustum(-0.8, 0.8, -0.45, 0.45, 1.0, 100.0);
  gpuMatrixMode(GPU_MODELVIEW);
  gpuLoadIdentity();
  gpuTranslatef(1.5f, -2.0f, -12.0f);
  gpuRotatef(33.0f, 0.3f, 1.0f, 0.2f);
  gpuScalef(2.0f, 0.5f, 1.5f);
  // GL's model-view after translate, rotate and scale is the reference value for ModelView.
  std::vector<float> modelView = glMatrix(GL_MODELVIEW_MATRIX);
  // What GL itself makes of projection times model-view.
  std::vector<float> projection = glMatrix(GL_PROJECTION_MATRIX);
  // Push, load the projection, multiply by the model-view, read, pop. GL forms P × MV on its own
  // stack and leaves the model-view as it was.
  glPushMatrix();
  glLoadMatrixf(projection.data());
  glMultMatrixf(modelView.data());
  std::vector<float> modelViewProjection = glMatrix(GL_MODELVIEW_MATRIX);
  glPopMatrix();

  // Identity keeps the matrix as it is, while inverse and inverse-transpose are derived from it.
  // All four are checked only after the pass is set, read back from the program.
  fxSetStateMatrixParameter(fxGetNamedEffectParameter(effect, "ModelViewProj"), FX_MODELVIEW_PROJECTION_MATRIX,
                            FX_MATRIX_IDENTITY);
  fxSetStateMatrixParameter(fxGetNamedEffectParameter(effect, "ModelView"), FX_MODELVIEW_MATRIX, FX_MATRIX_IDENTITY);
  fxSetStateMatrixParameter(fxGetNamedEffectParameter(effect, "ModelViewI"), FX_MODELVIEW_MATRIX, FX_MATRIX_INVERSE);
  fxSetStateMatrixParameter(fxGetNamedEffectParameter(effect, "ModelViewIT"), FX_MODELVIEW_MATRIX,
                            FX_MATRIX_INVERSE_TRANSPOSE);
  fxSetParameter3f(fxGetNamedEffectParameter(effect, "camPos"), 1, 2, 3);
  EXPECT_TRUE(record.errors.empty());

  FxPass* pass = fxGetFirstPass(technique);
  fxSetPassState(pass);
  // The product gets a looser tolerance than the model-view alone, since it goes through more
  // floating-point steps.
  expectNear(uniformValue("ModelViewProj", 16), modelViewProjection, 1e-5f);
  expectNear(uniformValue("ModelView", 16), modelView, 1e-6f);
  // camPos was set directly, so it must come back exactly, with zero tolerance.
  expectNear(uniformValue("camPos", 3), {1, 2, 3}, 0);
  // The inverse undoes the model-view: GL multiplies them back to identity.
  std::vector<float> inverse = uniformValue("ModelViewI", 16);
  glPushMatrix();
  glLoadMatrixf(modelView.data());
  glMultMatrixf(inverse.data());
  expectNear(glMatrix(GL_MODELVIEW_MATRIX), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-5f);
  glPopMatrix();
  // The inverse-transpose must equal the transpose of the inverse just read back.
  expectNear(uniformValue("ModelViewIT", 16), transposed(inverse), 1e-6f);
  fxResetPassState(pass);

  // A flattened model-view has no inverse: reported, and the value stays.
  gpuScalef(1.0f, 0.0f, 1.0f);
  // After y is flattened, asking for the inverse reports exactly one error. The parameter keeps
  // the earlier inverse, compared here with zero tolerance.
  fxSetStateMatrixParameter(fxGetNamedEffectParameter(effect, "ModelViewI"), FX_MODELVIEW_MATRIX, FX_MATRIX_INVERSE);
  EXPECT_EQ(record.errors, std::vector<int>{FX_MATRIX_NOT_INVERTIBLE_ERROR});
  float kept[16];
  fxGetParameterValue(fxGetNamedEffectParameter(effect, "ModelViewI"), kept, 16);
  expectNear(std::vector<float>(kept, kept + 16), inverse, 0);
}

TEST_F(FxGlTest, DestroyingTheContextReleasesTheGlPrograms) {
  FxEffect* effect = load("textured_scale.cgfx");
  ASSERT_NE(effect, nullptr);
  FxPass* pass = fxGetFirstPass(fxGetFirstTechnique(effect));
  fxSetPassState(pass);  // validates on first use
  GLuint program = (GLuint)intState(GL_CURRENT_PROGRAM);
  fxResetPassState(pass);
  // The program exists while its context lives.
  ASSERT_TRUE(glIsProgram(program));
  // Destroying the context deletes its programs. A fresh context goes into context so that
  // TearDown has one to destroy.
  fxDestroyContext(context);
  context = fxCreateContext();  // TearDown destroys this one
  EXPECT_FALSE(glIsProgram(program));
}

TEST_F(FxGlTest, DestroyingOneEffectReleasesItsProgramsAndLeavesTheOthers) {
  FxEffect* gone = load("textured_scale.cgfx");
  // The same file loaded twice; each effect gets its own program.
  FxEffect* kept = load("textured_scale.cgfx");
  ASSERT_TRUE(gone && kept);
  ASSERT_EQ(fxGetEffectCount(context), 2);
  FxPass* gonePass = fxGetFirstPass(fxGetFirstTechnique(gone));
  FxPass* keptPass = fxGetFirstPass(fxGetFirstTechnique(kept));
  fxSetPassState(keptPass);
  GLuint keptProgram = (GLuint)intState(GL_CURRENT_PROGRAM);
  fxResetPassState(keptPass);
  fxSetPassState(gonePass);
  GLuint goneProgram = (GLuint)intState(GL_CURRENT_PROGRAM);
  fxResetPassState(gonePass);
  // The programs differ, so the deletion of one can be checked apart from the other.
  ASSERT_NE(goneProgram, keptProgram);

  fxDestroyEffect(gone);
  EXPECT_EQ(fxGetEffectCount(context), 1);
  EXPECT_FALSE(glIsProgram(goneProgram));
  // The surviving effect still sets its own program after the other is gone.
  fxSetPassState(keptPass);
  EXPECT_EQ((GLuint)intState(GL_CURRENT_PROGRAM), keptProgram);
  fxResetPassState(keptPass);
  EXPECT_TRUE(record.errors.empty());

  // A null effect is recorded as an invalid handle, and the count stays at one.
  fxDestroyEffect(nullptr);
  EXPECT_EQ(fxGetError(), FX_INVALID_EFFECT_HANDLE_ERROR);
  EXPECT_EQ(fxGetEffectCount(context), 1);
}

// The examples in docs/effect-format.md are whole effect files: they must
// compile, and every technique in them must validate here.
TEST_F(FxGlTest, DocumentedExamplesValidate) {
  std::string doc = readTextFile(std::string(VV_SOURCE_DIR) + "/docs/effect-format.md");
  ASSERT_FALSE(doc.empty());
  int examples = 0;
  size_t at = 0;
  // Each fence followed by a newline opens a block and the next one closes it. Scanning resumes
  // just after the closing fence.
  while ((at = doc.find("```\n", at)) != std::string::npos) {
    size_t end = doc.find("```\n", at + 4);
    ASSERT_NE(end, std::string::npos);
    // Adding 4 skips the fence and its newline; the block runs up to the closing fence.
    std::string block = doc.substr(at + 4, end - at - 4);
    at = end + 4;
    // Only blocks that contain a technique line and no "..." count as whole files; other fragments
    // are skipped.
    if (block.find("\ntechnique ") == std::string::npos || block.find("...") != std::string::npos) continue;
    examples++;
    FxEffect* effect = fxCreateEffect(context, block.c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << fxGetLastListing(context) << block;
    for (FxTechnique* t = fxGetFirstTechnique(effect); t; t = fxGetNextTechnique(t))
      EXPECT_TRUE(fxValidateTechnique(t)) << fxGetLastListing(context);
  }
  // Exactly two blocks qualify, so adding or removing a whole example in the document changes this
  // count.
  EXPECT_EQ(examples, 2);
}

}  // namespace
