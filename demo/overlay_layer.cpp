// The full-screen picture layer. Demo::frame draws it after every active scene,
// so the pictures lie under that scene's veils and inside its captures (during
// the scene cross-fade it is drawn twice, once per scene).
//
// The layer owns its records; the pictures' textures live until the GL context
// ends. A picture that did not load is simply absent from `items`; a layer
// whose effects did not load still walks its items and draws nothing.
#include "demo/overlay_layer.h"

#include "demo/demo.h"
#include "demo/effect_params.h"
#include "demo/transitions.h"
#include "resources/loader.h"

void OverlayLayer::unload() {
  unloadShader(faderEffect);
  unloadShader(mixerEffect);
}

int OverlayLayer::init() {
  faderEffect.path = "shaders/post-overlay-fader.cgfx";
  if (loadShader(loader, faderEffect) != 0) return 1;
  mixerEffect.path = "shaders/post-overlay-mixer.cgfx";
  return loadShader(loader, mixerEffect) != 0 ? 1 : 0;
}

int OverlayLayer::add(const char* path, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                      float outDuration) {
  OverlayItem item;
  if (loadOverlayItem(path, start, end, inKind, inDuration, outKind, outDuration, &item) != 0) return 1;
  items.push_back(item);
  return 0;
}

void OverlayLayer::advance(float t) {
  for (size_t i = 0; i < items.size(); ++i) {
    const OverlayItem& item = items[i];
    if (!(item.start <= t && t < item.end) || overlayPath(item) != OverlayCrossfade) continue;
    if (item.end - item.outDuration <= t) {
      // The outgoing picture is handed over and drawn by the next item.
      handover.crossfadeItem = (int)i;
      handover.crossfadeStart = item.end - item.outDuration;
    }
  }
}

void OverlayLayer::render(float t) {
  advance(t);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  for (const OverlayItem& item : items) {
    factor = 1.0f;
    if (!(item.start <= t && t < item.end)) continue;
    switch (overlayPath(item)) {
      case OverlayFader:
        factor = overlayFaderFactor(item, t);
        setEffectSampler(faderEffect, "sampOverlay", item.texture);
        setEffectFloat(faderEffect, "factor", factor);
        if (drawWholePictures)
          demo.drawPass(faderEffect);
        else
          demo.drawPassOver(faderEffect, item.visibleArea);
        break;
      case OverlayCrossfade:
        if (item.end - item.outDuration > t && t < item.start + item.inDuration) {
          crossfadeEnd = item.start + item.inDuration;
          crossfadeFactor = (t - handover.crossfadeStart) / (crossfadeEnd - handover.crossfadeStart);
          const int from = handover.crossfadeItem;
          setEffectSampler(mixerEffect, "sampA", from >= 0 && (size_t)from < items.size() ? items[from].texture : 0);
          setEffectSampler(mixerEffect, "sampB", item.texture);
          setEffectFloat(mixerEffect, "factor", crossfadeFactor);
          demo.drawPass(mixerEffect);
        }
        break;
      case OverlayHidden:
        break;
    }
  }
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}
