// TheRedThing: the greetings scene. A wobbling red object inside the sky,
// amber rings pulsing out of it once a second, and from 32.7 s the greetings
// to other magazines in 3D letters tumbling around it. The camera circles and
// cuts to a new place on a beat of the music; the headline plates hang at the
// left.
#pragma once
#include <cstdint>
#include <vector>

#include "demo/effect.h"
#include "effects/gl_font.h"
#include "effects/greetings.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"

class TheRedThing : public Effect {
 public:
  ShaderEffect cubeEnvEffect;
  ShaderEffect redThingEffect;
  ShaderEffect ringsEffect;
  ShaderEffect greetsEffect;
  GLTexture environmentTexture;
  GLTexture skyTexture;
  float projection[16] = {};
  Mesh ribbonMesh;  // loaded with the scene's assets, drawn by no step
  Mesh redThingMesh;
  int32_t beatBin = 1;
  float beatThreshold = 0.28f;
  float minCutInterval = 3.6f;
  // What moves from frame to frame: the last cut, the rings and their last birth.
  struct MovingState {
    float lastCutTime = 0;
    float lastRingSpawn = 0;
    PulseRings rings = {};
  } state;
  std::vector<Greeting> greetings;
  GLFont font;

  int init() override;
  void draw(float t) override;
  void advance(float t) override;  // the beat cut, then the rings' ageing
  StateBytes movingState() override { return stateBytes(state); }
  void unload() override;

  void cutOnBeat(float t);
};
