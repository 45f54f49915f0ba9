// Tunnel (show time 77.52 to 110.7 s): a flight along the inside of a thin
// torus whose wall is text, 100 rings of 16 ribbon copies, rolling as it goes,
// with the headline plates floating ahead. Past show time 100 s the torus
// opens over its last quarter; past 109 s it is gone.
#pragma once
#include "demo/effect.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"

class Tunnel : public Effect {
 public:
  ShaderEffect cubeEnvEffect;
  ShaderEffect textPlaneEffect;
  GLTexture environmentTexture;
  GLTexture ringTexture;
  float projection[16] = {};
  Mesh ribbonMesh;
  float fullTurn = 6.2831855f;
  float arcStart = 0.0f;
  // What moves from frame to frame: where the torus ends, only ever downward.
  struct MovingState {
    float arcEnd = 6.2831855f;
  } state;
  float arcStep = 0.06283186f;

  int init() override;
  void draw(float localTime) override;
  void advance(float localTime) override;  // how much of the torus is left
  StateBytes movingState() override { return stateBytes(state); }
  void unload() override;

  // Where the torus ends in the frame at the Demo's time.
  float arcEndNow() const;
  void drawTorus();
};
