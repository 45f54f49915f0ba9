// The end logo scene: loading, then each frame the view, the sky, the glyph
// cloud, the glass logo, and the headline plates under a projection of their
// own; then the move, a beat cut or the final eye, seen from the next frame.
#include "effects/logo.h"

#include <GL/glew.h>

#include <cmath>

#include "demo/demo.h"
#include "demo/effect_params.h"
#include "effects/beat_cuts.h"
#include "effects/camera_math.h"
#include "effects/random_scatter.h"
#include "effects/scene_setup.h"
#include "fxruntime/fx.h"
#include "gpu/attributes.h"
#include "gpu/fixed_inputs_bridge.h"
#include "gpu/matrix_stack.h"

void Logo::unload() {
  unloadShader(glassEffect);
  unloadShader(cubeEnvEffect);
  unloadShader(particleEffect);
  unloadMesh(ribbonMesh);
  unloadMesh(logoMesh);
}

int Logo::init() {
  if (loadSceneShader(cubeEnvEffect, "shaders/cube_env.cgfx")) return 1;
  if (loadSceneShader(particleEffect, "shaders/particle-white.cgfx")) return 1;
  if (loadSceneShader(glassEffect, "shaders/glass_render.cgfx")) return 1;
  if (loadSceneMesh(ribbonMesh, "objects/quib01.mmf")) return 1;
  if (loadSceneMesh(logoMesh, "objects/end-quib_logo-final.mmf")) return 1;
  if (loadSceneTexture(logoTexture, "textures/end-quib-logo-final.png")) return 1;
  if (loadSceneTexture(fontTexture, "textures/font.png")) return 1;
  if (loadSceneTexture(environmentTexture, "textures/orange_sky.dds")) return 1;
  if (loadSceneTexture(glassDiffuseTexture, "textures/orange_sky_dim.dds")) return 1;
  layOutGlyphs(glyphs, atlasColumns, atlasCell);
  return 0;
}

float logoHeadlineSide(float t) { return t < 31.9f ? 6.0f : -6.0f; }

namespace {

void setMatrix(FxEffect* effect, const char* name, FxMatrixKind kind, FxMatrixTransform transform) {
  fxSetStateMatrixParameter(fxGetNamedEffectParameter(effect, name), kind, transform);
}

}  // namespace

void Logo::moveCamera(float t) {
  float* eye = demo.state.camera.eyePosition;
  switch (logoCameraMove(t, state.lastCutTime, minCutInterval, demo.frameSpectrum(), beatBin, beatThreshold)) {
    case LogoCameraRandomCut: {
      state.lastCutTime = t;
      ScatterPoint p = randomScatter(28.0f, 10.0f, 28.0f, 4.0f, 10.0f, 2.0f, 10.0f);
      eye[0] = p.x;
      eye[1] = p.y;
      eye[2] = p.z;
      break;
    }
    case LogoCameraFinalEye:
      // lastCutTime stays: every later beat sets the same place again.
      for (int i = 0; i < 3; ++i) eye[i] = logoFinalEye[i];
      break;
    case LogoCameraStays:
      break;
  }
}

void Logo::advance(float t) {
  moveCamera(t);
  demo.state.camera.fieldOfView = 70.0f;  // the headline plates keep a field of view of 70 whatever a cut did
}

void Logo::draw(float t) {
  setUpProjection(projection);
  float a = t * 0.5f;
  float sinA = std::sin(a), cosA = std::cos(a);
  const float* eye = demo.state.camera.eyePosition;  // the view and the glass's reflections share it
  lookAt(eye[0], eye[1], eye[2], sinA, cosA, 0.0, 0.0, 1.0, 0.0);

  // The sky's pass stays applied: the glyphs' pass replaces its program.
  setEffectSampler(cubeEnvEffect, "samEnv", environmentTexture.name);
  applyFirstPass(cubeEnvEffect);
  drawMesh(demo.environmentCube);

  setEffectSampler(particleEffect, "sampDiff", fontTexture.name);
  FxPass* pass = applyFirstPass(particleEffect);
  drawGlyphs(glyphs, atlasCell, glyphHalfSize, t);
  resetPass(pass);

  if (glassEffect.effect) {
    FxEffect* glass = glassEffect.effect;
    // Captured before the logo turns: the camera's view alone.
    setMatrix(glass, "ModelViewProj", FX_MODELVIEW_PROJECTION_MATRIX, FX_MATRIX_IDENTITY);
    setMatrix(glass, "ModelView", FX_MODELVIEW_MATRIX, FX_MATRIX_IDENTITY);
    setMatrix(glass, "ModelViewI", FX_MODELVIEW_MATRIX, FX_MATRIX_INVERSE);
    setMatrix(glass, "ModelViewIT", FX_MODELVIEW_MATRIX, FX_MATRIX_INVERSE_TRANSPOSE);
    setEffectSampler(glassEffect, "samAO", logoTexture.name);
    setEffectSampler(glassEffect, "samDiff", glassDiffuseTexture.name);
    setEffectSampler(glassEffect, "samEnv", environmentTexture.name);
    fxSetParameter3f(fxGetNamedEffectParameter(glass, "camPos"), eye[0], eye[1], eye[2]);
  }
  pass = applyFirstPass(glassEffect);
  gpuPushMatrix();
  gpuRotatef(13.7f * t, 0.0f, 1.0f, 0.0f);
  if (!logoMesh.polygons.empty())
    drawMeshBuffers(logoMesh.indexBuffer, logoMesh.vertexBuffer, logoMesh.points.size() / 3, logoMesh.polygons.size());
  resetPass(pass);
  gpuPopMatrix();

  // The headline plates keep a field of view of 70 whatever a cut did.
  gpuMatrixMode(GPU_PROJECTION);
  gpuLoadIdentity();
  const SharedCamera& camera = demo.state.camera;
  perspectiveMatrix(70.0, camera.aspectRatio, camera.nearPlane, camera.farPlane, pi, projection);
  gpuLoadMatrixf(transposeMatrix(projection));
  gpuMatrixMode(GPU_MODELVIEW);
  gpuLoadIdentity();

  gpuTranslatef(0.5f * sinA + logoHeadlineSide(t), 0.5f * cosA - 2.7f, 0.5f * sinA - 9.0f);
  gpuScalef(8.0f, 8.0f, 8.0f);
  gpuFeedFixedMatrices();  // the headline layer still turns GL's own matrix
  demo.verivurid.render();
}
