// HeadlineLayer: the headline plates the scenes place in their own 3D space.
// Each plate is a picture on the small plate mesh; it fades (in 1, out 2) or
// turns about its vertical axis (in 3 from -180 degrees, out 4 to 180 degrees)
// as it comes and goes. The calling scene sets up the matrices first.
#pragma once
#include <vector>

#include "demo/overlay_item.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"

class HeadlineLayer {
 public:
  std::vector<OverlayItem> items;  // in order of addition
  ShaderEffect headlineEffect;
  Mesh plateMesh;      // "objects/quib01.mmf", in buffer objects
  float factor = 1;    // opacity of the plate being drawn
  float turn = 0;      // its rotation in half-turns

  // 0 when the effect and the plate mesh are ready, 1 otherwise.
  int init();
  // 0 = appended; 1 = the picture did not load and nothing was appended.
  int add(const char* path, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
          float outDuration);
  // Draws the plates active at the Demo's time. The plate pass stays set when
  // this returns, as the scenes expect.
  void render();
  // Frees the effect and the plate's buffers; the pictures' objects go with
  // deleteLoadedTextures.
  void unload();
};
