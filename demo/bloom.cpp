// The bloom: every frame's bright parts, extracted at a quarter of the
// viewport's size, blurred vertically then horizontally between the two small
// targets, and laid back over the frame by the final pass. The threshold
// wobbles with time (transitions.h), so the glow shimmers.
//
// The frame's image is the target the Demo drew it into, or else a copy of
// the window's viewport. Entered with the window's framebuffer current and
// the viewport just pushed;
// leaves the window current, the viewport popped and the bloomed image in the
// back buffer. A Demo without targets only pops the viewport.
#include "demo/demo.h"
#include "demo/effect_params.h"
#include "gpu/state_cache.h"
#include "demo/transitions.h"

void Demo::runBloom() {
  if (!frameCopy.framebuffer || !bloomTargetA.framebuffer || !bloomTargetB.framebuffer) {
    glPopAttrib();
    return;
  }
  RenderTarget* image = drawnImage;
  if (!image) {
    frameCopy.capture();
    image = &frameCopy;
  }

  bloomTargetA.bind();
  glViewport(0, 0, bloomTargetA.width, bloomTargetA.height);
  setEffectSampler(brightPassEffect, "RT", image->texture);
  setEffectFloat(brightPassEffect, "BloomThreshold", bloomThreshold(time));
  drawPass(brightPassEffect);

  bloomTargetB.bind();
  setEffectSampler(blurVerticalEffect, "Blur0", bloomTargetA.texture);
  drawPass(blurVerticalEffect);

  bloomTargetA.bind();
  setEffectSampler(blurHorizontalEffect, "Blur0", bloomTargetB.texture);
  drawPass(blurHorizontalEffect);

  gpuBindFramebuffer(0);
  glPopAttrib();
  if (!bloomFinalPass) return;

  setEffectSampler(bloomFinalEffect, "RT", image->texture);
  setEffectSampler(bloomFinalEffect, "Blur1", bloomTargetA.texture);
  drawPass(bloomFinalEffect);
}
