// The tunnel. The environment and the headline plates are drawn before the
// camera moves, so they stay put around the viewer; the torus is drawn after
// the rolling camera transform, all 1,600 copies under one application of the
// ribbon pass and one binding of the plate's buffers, only the matrix
// changing between them.
//
// The torus is cut by the Demo's show time, not by the scene's local time, so
// the cuts fall on the music whatever the timeline says.
#include "effects/tunnel.h"

#include <GL/glew.h>

#include <cmath>

#include "demo/demo.h"
#include "demo/effect_params.h"
#include "effects/scene_setup.h"
#include "effects/tunnel_rings.h"
#include "gpu/attributes.h"
#include "gpu/fixed_inputs_bridge.h"
#include "gpu/matrix_stack.h"

void Tunnel::unload() {
  unloadShader(cubeEnvEffect);
  unloadShader(textPlaneEffect);
  unloadMesh(ribbonMesh);
}

int Tunnel::init() {
  if (loadSceneShader(cubeEnvEffect, "shaders/cube_env.cgfx")) return 1;
  if (loadSceneShader(textPlaneEffect, "shaders/text_plane.cgfx")) return 1;
  if (loadSceneMesh(ribbonMesh, "objects/quib01.mmf")) return 1;
  if (loadSceneTexture(environmentTexture, "textures/green_dim.dds")) return 1;
  if (loadSceneTexture(ringTexture, "textures/text_02.png")) return 1;
  return 0;
}

void Tunnel::draw(float localTime) {
  setUpProjection(projection);
  gpuTranslatef(0.0f, -2.0f, -9.0f);

  setEffectSampler(cubeEnvEffect, "samEnv", environmentTexture.name);
  FxPass* environmentPass = applyFirstPass(cubeEnvEffect);
  if (environmentPass && !demo.environmentCube.points.empty()) drawMesh(demo.environmentCube);
  resetPass(environmentPass);

  gpuPushMatrix();
  float a = localTime * 0.5f;
  gpuTranslatef(std::sin(a), std::cos(a), std::sin(a));
  gpuScalef(8.0f, 8.0f, 8.0f);
  gpuFeedFixedMatrices();  // the headline layer still turns GL's own matrix
  demo.verivurid.render();
  gpuPopMatrix();

  // The eye on the torus's big circle, moving and rolling 20 degrees a second.
  gpuLoadIdentity();
  gpuRotatef(180.0f - 20.0f * localTime, 0.0f, 0.0f, 1.0f);
  gpuTranslatef(4.0f, 0.0f, 0.0f);
  gpuRotatef(20.0f * localTime + 180.0f, 0.0f, 1.0f, 0.0f);
  gpuColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  drawTorus();
}

// The torus follows the show time, whatever the local time says.
float Tunnel::arcEndNow() const { return tunnelArcEnd(demo.time, state.arcEnd, fullTurn); }

void Tunnel::advance(float) { state.arcEnd = arcEndNow(); }

void Tunnel::drawTorus() {
  setEffectSampler(textPlaneEffect, "samColor", ringTexture.name);
  FxPass* pass = applyFirstPass(textPlaneEffect);
  const int rings = tunnelRingCount(arcStart, arcEndNow(), arcStep);
  const int copies = tunnelCopyCount(fullTurn);
  const float copyStep = fullTurn * 0.0625f;
  const size_t vertexCount = ribbonMesh.points.size() / 3, indexCount = ribbonMesh.polygons.size();
  const bool canDraw = pass && ribbonMesh.vertexBuffer;
  if (canDraw) bindMeshBuffers(ribbonMesh.indexBuffer, ribbonMesh.vertexBuffer);
  float m = arcStart;
  for (int ring = 0; ring < rings && canDraw; ++ring, m += arcStep) {
    gpuPushMatrix();
    gpuTranslatef(4.0f * std::cos(m), 0.0f, 4.0f * std::sin(m));
    gpuRotatef(-m * 180.0f / 3.1415927f, 0.0f, 1.0f, 0.0f);
    gpuScalef(0.1f, 0.1f, 0.1f);
    float s = 0.0f;
    for (int copy = 0; copy < copies; ++copy, s += copyStep) {
      gpuPushMatrix();
      gpuTranslatef(2.0f * std::cos(s), 2.0f * std::sin(s), 0.0f);
      drawBoundMeshBuffers(vertexCount, indexCount);
      gpuPopMatrix();
    }
    gpuPopMatrix();
  }
  if (canDraw) unbindMeshBuffers();
  resetPass(pass);
}
