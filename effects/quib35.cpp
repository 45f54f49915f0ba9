// The intro. Its init is the generator's first consumer after the seed, so
// the glyph cloud is laid out the same on every run; its camera cuts draw from
// the generator while frames render, so they depend on how many frames came
// before (the offline renderer draws every frame of a range for that reason).
//
// Every spiral segment sets up its sampler and sets the ribbon pass before
// its draw. Between two segments only the matrix changes, so the pass stays
// applied from the first segment to the last and is reset once after the
// spirals: setting a pass that is still applied only rebinds what changed
// (the next spiral's text), and the driver does not revalidate its state
// for every segment. The pixels are those of a reset after every segment,
// which resetEverySegment restores for comparison. The environment pass is
// left applied: the glyph pass that follows sets every state it relies on.
#include "effects/quib35.h"

#include <GL/glew.h>

#include <cmath>

#include "demo/demo.h"
#include "demo/effect_params.h"
#include "effects/camera_math.h"
#include "effects/intro_spirals.h"
#include "effects/random_scatter.h"
#include "effects/scene_setup.h"
#include "gpu/matrix_stack.h"

namespace {
const char* const textPaths[5] = {"textures/text_01.png", "textures/text_02.png", "textures/text_03.png",
                                  "textures/text_04.png", "textures/text_05.png"};
}

void Quib35::unload() {
  unloadShader(textPlaneEffect);
  unloadShader(cubeEnvEffect);
  unloadShader(particleEffect);
  unloadMesh(ribbonMesh);
}

int Quib35::init() {
  if (loadSceneShader(textPlaneEffect, "shaders/text_plane.cgfx")) return 1;
  if (loadSceneShader(cubeEnvEffect, "shaders/cube_env.cgfx")) return 1;
  if (loadSceneShader(particleEffect, "shaders/particle-white.cgfx")) return 1;
  if (loadSceneMesh(ribbonMesh, "objects/quib01.mmf")) return 1;
  if (loadSceneTexture(fontTexture, "textures/font.png")) return 1;
  if (loadSceneTexture(environmentTexture, "textures/green_dim.dds")) return 1;
  textTextures.resize(5);
  for (int i = 0; i < 5; ++i)
    if (loadSceneTexture(textTextures[i], textPaths[i])) return 1;
  layOutGlyphs(glyphs, atlasColumns, atlasCell);
  return 0;
}

void Quib35::draw(float localTime) {
  setUpProjection(projection);
  setView(localTime);
  drawEnvironment();
  drawGlyphCloud(localTime);
  drawSpirals(localTime);
}

void Quib35::advance(float localTime) { cutCamera(localTime); }

void Quib35::setView(float localTime) {
  const float* eye = demo.state.camera.eyePosition;
  float a = localTime * 0.6f;
  lookAt(eye[0], eye[1], eye[2], std::sin(a), std::cos(a), 0.0, 0.0, 1.0, 0.0);
}

// After the frame is drawn: a new eye shows from the next frame.
void Quib35::cutCamera(float localTime) {
  if (!(localTime - state.lastCutTime > 3.4f)) return;
  state.lastCutTime = localTime;
  ScatterPoint p = randomScatter(18, 4, 18, 4, 9, 2, 9);
  demo.state.camera.eyePosition[0] = p.x;
  demo.state.camera.eyePosition[1] = p.y;
  demo.state.camera.eyePosition[2] = p.z;
}

void Quib35::drawEnvironment() {
  setEffectSampler(cubeEnvEffect, "samEnv", environmentTexture.name);
  if (applyFirstPass(cubeEnvEffect) && !demo.environmentCube.points.empty()) drawMesh(demo.environmentCube);
}

void Quib35::drawGlyphCloud(float localTime) {
  if (!particleEffect.technique) return;
  FxPass* pass = fxGetFirstPass(particleEffect.technique);
  setEffectSampler(particleEffect, "sampDiff", fontTexture.name);
  fxSetPassState(pass);
  drawGlyphs(glyphs, atlasCell, glyphHalfSize, localTime);
  fxResetPassState(pass);
}

void Quib35::drawSpirals(float localTime) {
  spiralCount = introSpiralCount(localTime);
  if (spiralCount == 0) {
    spiralGrowth = 0.0f;
  } else {
    SpiralShape first = introSpiralShape(localTime, 0, maxSegments);
    segmentCount = first.segments;
    spiralGrowth = first.growth;
  }
  segmentStep = 15.707964f / (float)maxSegments;
  const bool canDraw = textPlaneEffect.technique && ribbonMesh.vertexBuffer && textTextures.size() >= 5;
  FxPass* pass = canDraw ? fxGetFirstPass(textPlaneEffect.technique) : nullptr;
  bool applied = false;
  // Only the matrix, the pass's texture and uniforms change between
  // segments: the plate's buffers stay bound for all of them.
  const bool bound = pass != nullptr;
  if (bound) bindMeshBuffers(ribbonMesh.indexBuffer, ribbonMesh.vertexBuffer);
  float frame[16];
  for (int i = 0; i < spiralCount; ++i) {
    if (i >= 2) {
      SpiralShape late = introSpiralShape(localTime, i, maxSegments);
      segmentCount = late.segments;
      spiralGrowth = late.growth;
    }
    float u = (float)(i + 2) * spiralGrowth;
    for (int s = 0; s < segmentCount && pass; ++s) {
      gpuPushMatrix();
      spiralSegmentFrame(u, segmentStep, localTime, frame);
      gpuMultMatrixf(frame);
      setEffectSampler(textPlaneEffect, "samColor", textTextures[i].name);
      pass = fxGetFirstPass(textPlaneEffect.technique);
      fxSetPassState(pass);
      drawBoundMeshBuffers(ribbonMesh.points.size() / 3, ribbonMesh.polygons.size());
      if (resetEverySegment) {
        fxResetPassState(pass);
      } else {
        applied = true;
      }
      gpuPopMatrix();
      u += segmentStep;
    }
    // Never popped: each spiral is drawn in a frame turned from the last.
    if (i < 2) {
      gpuRotatef(120.0f, 1.0f, 1.0f, 0.0f);
    } else {
      gpuRotatef(spiralTurn[0], 1.0f, 0.0f, 0.0f);
      gpuRotatef(spiralTurn[1], 0.0f, 1.0f, 0.0f);
      gpuRotatef(spiralTurn[2], 0.0f, 0.0f, 1.0f);
    }
  }
  if (bound) unbindMeshBuffers();
  if (applied) fxResetPassState(pass);
}
