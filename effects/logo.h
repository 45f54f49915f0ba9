// Logo: the end logo scene. The magazine's logo in glass turns slowly inside
// the orange sky among the glyph cloud; the camera circles and cuts on beats
// of the music until local 72 s, then the first beat brings it in front of
// the logo for good. The headline plates hang at the right, from 31.9 s at
// the left.
#pragma once
#include <cstdint>

#include "demo/effect.h"
#include "effects/glyph_cloud.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"

class Logo : public Effect {
 public:
  ShaderEffect glassEffect;
  ShaderEffect cubeEnvEffect;
  ShaderEffect particleEffect;
  GLTexture environmentTexture;
  GLTexture glassDiffuseTexture;
  GLTexture fontTexture;
  GLTexture logoTexture;
  float projection[16] = {};
  Mesh ribbonMesh;  // loaded with the scene's assets, drawn by no step
  Mesh logoMesh;
  GlyphParticle glyphs[glyphCloudSize] = {};
  uint32_t atlasColumns = 10;
  float atlasCell = 0.1f;
  float glyphHalfSize = 0.2f;
  int32_t beatBin = 1;
  float beatThreshold = 0.3f;
  float minCutInterval = 0.2f;
  // What moves from frame to frame: the time of the last random cut.
  struct MovingState {
    float lastCutTime = 0;
  } state;

  int init() override;
  void draw(float t) override;
  void advance(float t) override;  // the camera's cut or final eye
  StateBytes movingState() override { return stateBytes(state); }
  void unload() override;

  void moveCamera(float t);
};

// Where the headline plates hang at local time t (x of their translation
// before the circling): right of the logo until 31.9 s, left after.
float logoHeadlineSide(float t);
