// Quib35, the intro (show time 0 to 77.52 s): a cloud of spinning glyphs
// inside the environment cube, a camera that circles its centre and cuts to a
// new random place every 3.4 s, and from 31 s text ribbons unrolling along
// spirals, two at first and five from 61.8 s.
#pragma once
#include <cstdint>
#include <vector>

#include "demo/effect.h"
#include "effects/glyph_cloud.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"

class Quib35 : public Effect {
 public:
  ShaderEffect textPlaneEffect;
  ShaderEffect cubeEnvEffect;
  ShaderEffect particleEffect;
  GLTexture environmentTexture;
  GLTexture fontTexture;  // the 10 x 10 glyph atlas
  std::vector<GLTexture> textTextures;  // one per spiral, filled by init
  float projection[16] = {};
  Mesh ribbonMesh;
  // What moves from frame to frame: the time of the last camera cut.
  struct MovingState {
    float lastCutTime = 0.0f;
  } state;
  GlyphParticle glyphs[glyphCloudSize] = {};
  uint32_t atlasColumns = 10;
  float atlasCell = 0.1f;
  float glyphHalfSize = 0.2f;
  float spiralTurn[3] = {-74.0f, 98.0f, 147.0f};  // degrees about x, y, z between the late spirals
  float segmentStep = 0.0f;
  float spiralGrowth = 0.0f;
  int32_t maxSegments = 400;
  int32_t segmentCount = 0;
  int32_t spiralCount = 0;
  // Reset the ribbon pass after every segment instead of once after the
  // spirals: the same pixels, slower; kept to compare the two.
  bool resetEverySegment = false;

  int init() override;
  void draw(float localTime) override;
  void advance(float localTime) override;  // the camera cut
  StateBytes movingState() override { return stateBytes(state); }
  void unload() override;

  // The parts of a frame, in order (tests call them one by one).
  void setView(float localTime);
  void cutCamera(float localTime);
  void drawEnvironment();
  void drawGlyphCloud(float localTime);
  void drawSpirals(float localTime);
};
