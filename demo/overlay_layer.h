// OverlayLayer: full-screen pictures over the scenes (titles, credits, section
// captions, the closing picture), each fading in and out on its own, or handing
// its picture over to the next item for a cross-fade.
//
// Codes: in 1 fade in, out 2 fade out (the fader path); out 5 hands the picture
// over, in 6 cross-fades in from it (the cross-fade path). Any other pair of
// codes is never drawn.
#pragma once
#include <vector>

#include "demo/overlay_item.h"
#include "resources/shader_effect.h"

class OverlayLayer {
 public:
  std::vector<OverlayItem> items;  // in order of addition
  ShaderEffect faderEffect;
  ShaderEffect mixerEffect;
  float factor = 0;
  // What the cross-fade carries from frame to frame: the outgoing item hands
  // itself (its place in `items`) and the cross-fade's start over, the
  // incoming one reads them, on frames where the outgoing item may no longer
  // be drawn. A place, not a texture name: saved show states outlive GL
  // objects (a whole reload in the preview makes new ones).
  struct Handover {
    float crossfadeStart = 0;
    int crossfadeItem = -1;  // none handed over yet
  } handover;
  float crossfadeEnd = 0;
  float crossfadeFactor = 0;
  // A fading picture is drawn over its visible area only; on, the whole
  // viewport is drawn, as a reference for the tests.
  bool drawWholePictures = false;

  // 0 when both effects loaded, 1 otherwise.
  int init();
  // 0 = appended; 1 = the picture did not load and nothing was appended.
  int add(const char* path, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
          float outDuration);
  // The handover at show time t, drawing nothing: `render` makes it too,
  // the replay of frames not drawn calls it alone.
  void advance(float t);
  void render(float t);
  // Frees both effects; the pictures' objects go with deleteLoadedTextures.
  void unload();
};
