// The greetings scene: loading, then each frame the view, the sky, the red
// object, the letters, the rings and the headlines; then the moves, a beat cut
// and the rings' ageing (so a frame shows the rings of the frame before).
#include "effects/the_red_thing.h"

#include <GL/glew.h>

#include <cmath>
#include <vector>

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
#include "gpu/stream_draw.h"

void TheRedThing::unload() {
  unloadShader(cubeEnvEffect);
  unloadShader(redThingEffect);
  unloadShader(ringsEffect);
  unloadShader(greetsEffect);
  unloadMesh(ribbonMesh);
  unloadMesh(redThingMesh);
  deleteGLFont(font);
}

// Returns 1 at the first failed load, with earlier assets left loaded; the font and greetings are
// built only once all eight assets are in.
int TheRedThing::init() {
  if (loadSceneShader(cubeEnvEffect, "shaders/cube_env.cgfx")) return 1;
  if (loadSceneShader(redThingEffect, "shaders/the_red_thing.cgfx")) return 1;
  if (loadSceneShader(ringsEffect, "shaders/rings_render.cgfx")) return 1;
  if (loadSceneShader(greetsEffect, "shaders/greets_render.cgfx")) return 1;
  if (loadSceneMesh(ribbonMesh, "objects/quib01.mmf")) return 1;
  if (loadSceneMesh(redThingMesh, "objects/cube_smoothLW.mmf")) return 1;
  if (loadSceneTexture(environmentTexture, "textures/sky_dim.dds")) return 1;
  if (loadSceneTexture(skyTexture, "textures/sky.dds")) return 1;
  createGLFont(font);  // a font that fails shows its box; the scene plays on without letters
  // Cleared first, so a second init lays out each greeting once instead of appending another set.
  greetings.clear();
  for (const char* text : greetingTexts) greetings.push_back(layOutGreeting(text, font));
  return 0;
}

namespace {

// A flat annulus in the y = 0 plane between the inner and outer radius, faded by the ring's life
// as alpha.
void drawRing(const PulseRing& ring) {
  gpuColor4f(1.0f, 1.0f, 1.0f, ring.life);
  // The angle accumulates in single precision: 70 steps reach the full turn.
  static std::vector<float> quads;  // kept, so a ring allocates nothing after the first
  quads.clear();
  for (float a = 0.0f; a < 6.2831855f;) {
    float b = a + 0.08975979f;
    // Corners run inner a, inner b, outer b, outer a, so each quad is traced around its edge
    // without crossing itself.
    const float corners[12] = {ring.inner * std::cos(a), 0.0f, ring.inner * std::sin(a),
                               ring.inner * std::cos(b), 0.0f, ring.inner * std::sin(b),
                               ring.outer * std::cos(b), 0.0f, ring.outer * std::sin(b),
                               ring.outer * std::cos(a), 0.0f, ring.outer * std::sin(a)};
    quads.insert(quads.end(), corners, corners + 12);
    a = b;
  }
  // Three floats per vertex: 70 quads of 4 corners give 840 floats, drawn as 280 vertices.
  gpuStreamDraw(GPU_QUADS, quads.data(), (int)(quads.size() / 3), 3, 0);
}

}  // namespace

void TheRedThing::cutOnBeat(float t) {
  // Nothing moves unless beatCutDue reports a cut; lastCutTime then records it for the next check.
  if (!beatCutDue(t, state.lastCutTime, minCutInterval, demo.frameSpectrum(), beatBin, beatThreshold)) return;
  state.lastCutTime = t;
  // The box is 20 × 8 × 20; an axis within 2 of the centre is pushed with 10, 2, 10, so x = 1 with
  // a draw of 0.5 becomes 1 × 7 = 7.
  ScatterPoint p = randomScatter(20.0f, 8.0f, 20.0f, 2.0f, 10.0f, 2.0f, 10.0f);
  demo.state.camera.eyePosition[0] = p.x;
  demo.state.camera.eyePosition[1] = p.y;
  demo.state.camera.eyePosition[2] = p.z;
}

void TheRedThing::advance(float t) {
  cutOnBeat(t);
  updateRings(state.rings, state.lastRingSpawn, t);
}

void TheRedThing::draw(float t) {
  setUpProjection(projection);
  const float* eye = demo.state.camera.eyePosition;
  // Before 4 s a fixed offset stands in for the camera; after that the eye looks at a point moving
  // round the unit circle in z = 0 (at t = 10 it aims at 0.84, 0.54, 0).
  if (t > 4.0f) {
    float a = t * 0.1f;
    lookAt(eye[0], eye[1], eye[2], std::sin(a), std::cos(a), 0.0, 0.0, 1.0, 0.0);
  } else {
    gpuTranslatef(0.2f, -1.8f, -8.0f);
  }

  setEffectSampler(cubeEnvEffect, "samEnv", environmentTexture.name);
  FxPass* pass = applyFirstPass(cubeEnvEffect);
  drawMesh(demo.environmentCube);
  resetPass(pass);

  setEffectSampler(redThingEffect, "samDiff", environmentTexture.name);
  setEffectSampler(redThingEffect, "samEnv", skyTexture.name);
  pass = applyFirstPass(redThingEffect);
  // These two rotations outlive the pop below, so the letters and rings turn with them too.
  gpuRotatef(15.0f * t, 0.0f, 1.0f, 0.0f);
  gpuRotatef(25.0f * t, 1.0f, 0.0f, 0.0f);
  gpuPushMatrix();
  // Undone in the same order, not reversed, so the four rotations do not cancel and the object
  // keeps a motion of its own.
  gpuRotatef(-15.0f * t, 0.0f, 1.0f, 0.0f);
  gpuRotatef(-25.0f * t, 1.0f, 0.0f, 0.0f);
  drawMesh(redThingMesh);
  gpuPopMatrix();
  resetPass(pass);

  if (greetingsVisible(t)) {
    pass = applyFirstPass(greetsEffect);
    gpuColor4f(1.0f, 1.0f, 1.0f, greetingsAlpha(t));
    for (const Greeting& g : greetings) {
      gpuPushMatrix();
      gpuRotatef(2.0f * t, 0.0f, 1.0f, 0.0f);
      // Subtracting halfWidth centres the text on its offset, lifted 2 above it.
      gpuTranslatef(g.offset[0] - g.halfWidth, g.offset[1] + 2.0f, g.offset[2]);
      gpuRotatef(g.spin[0] + 14.0f * t, 1.0f, 0.0f, 0.0f);
      gpuRotatef(g.spin[1] + 17.0f * t, 0.0f, 1.0f, 0.0f);
      gpuRotatef(g.spin[2] + 26.0f * t, 0.0f, 0.0f, 1.0f);
      gpuScalef(0.5f, 0.5f, 0.5f);
      drawGLFontText(font, g.text.c_str(), g.length);
      gpuPopMatrix();
    }
    resetPass(pass);
  }

  pass = applyFirstPass(ringsEffect);
  gpuRotatef(17.0f * t, 1.0f, 0.0f, 0.0f);
  gpuRotatef(26.0f * t, 0.0f, 0.0f, 1.0f);
  for (const PulseRing& ring : state.rings)
    if (ring.life != 0.0f) drawRing(ring);
  resetPass(pass);

  if (t > 4.0f) {
    // Drops every rotation and the view, so the headline plates hang in view space at the left,
    // around x = -5.8.
    gpuLoadIdentity();
    float h = t * 0.5f;
    gpuTranslatef(std::sin(h) - 5.8f, std::cos(h) + 2.0f, std::sin(h) - 9.0f);
    gpuScalef(8.0f, 8.0f, 8.0f);
    gpuFeedFixedMatrices();  // the headline layer still turns GL's own matrix
    demo.verivurid.render();
  }
}
