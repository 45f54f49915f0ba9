// The sequencer's frame: scenes in timeline order with their overlays and
// veils, the captures and composition of a cross-fade or wipe, the bloom, the
// beat flash, the swap.
//
// Ownership: the Demo owns its scenes (deleted with it) and its framebuffers
// and render buffer, which releaseGlObjects frees while the context exists.
// Nothing here allocates, opens files or asks GL for state on the frame path
// beyond the framebuffer binding idiom. Missing effects skip their passes, so
// a Demo that never loaded still draws (black) frames.
#include "demo/demo.h"

#include <SDL.h>

#include "app/screen.h"
#include "audio/sound.h"
#include "demo/effect_params.h"
#include "demo/transitions.h"
#include "demo/viewport.h"
#include "platform/events.h"

Demo::~Demo() {
  for (uint32_t i = 0; i < entryCount; ++i) {
    delete entries[i].scene;
    entries[i].scene = nullptr;
  }
  entryCount = 0;
  // Normally released already, before the display went down; without a
  // context there is nothing left to free.
  if (SDL_GL_GetCurrentContext()) releaseGlObjects();
}

void Demo::releaseGlObjects() {
  if (depthBuffer) glDeleteRenderbuffersEXT(1, &depthBuffer);
  depthBuffer = 0;
  bloomTargetB.release();
  bloomTargetA.release();
  incomingCopy.release();
  outgoingCopy.release();
  frameCopy.release();
}

void Demo::addEffect(Effect* scene, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                     float outDuration) {
  TimelineEntry& entry = entries[entryCount];
  entry.scene = scene;
  entry.start = start;
  entry.end = end;
  entry.inKind = inKind;
  entry.inDuration = inDuration;
  entry.outKind = outKind;
  entry.outDuration = outDuration;
  ++entryCount;
}

void Demo::frame() {
  sound.update();
  time = clock.read();
  composeFrame();
  spectrum = sound.readSpectrum();
  drawBeatFlash();
  screen.swapBuffers();
  ++frameCount;
  if (time > showLength) postQuitEvent(0);
}

void Demo::composeFrame() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  mixFactor = 0.0f;
  wipeFactor = 0.0f;
  glClear(GL_COLOR_BUFFER_BIT);

  for (uint32_t i = 0; i < entryCount; ++i) {
    const TimelineEntry& entry = entries[i];
    if (!entryActive(entry, time)) continue;
    glClear(GL_DEPTH_BUFFER_BIT);
    entry.scene->render(time - entry.start);
    overlays.render(time);

    float inAmount = entryInFadeAmount(entry, time);
    if (inAmount >= 0.0f) drawFade(entry.inKind, inAmount);
    float outAmount = entryOutFadeAmount(entry, time);
    if (outAmount >= 0.0f) drawFade(entry.outKind, outAmount);

    if (entry.outKind == MixOut && entry.end - entry.outDuration <= time) {
      outgoingCopy.capture();
      mixStart = entry.end - entry.outDuration;
    }
    if (entry.inKind == MixIn && time < entry.start + entry.inDuration) {
      incomingCopy.capture();
      mixEnd = entry.start + entry.inDuration;
      mixFactor = (time - mixStart) / (mixEnd - mixStart);
    }
    if (entry.outKind == WipeOut && entry.end - entry.outDuration <= time) {
      outgoingCopy.capture();
      wipeStart = entry.end - entry.outDuration;
    }
    if (entry.inKind == WipeIn && time < entry.start + entry.inDuration) {
      incomingCopy.capture();
      wipeEnd = entry.start + entry.inDuration;
      wipeFactor = (time - wipeStart) / (wipeEnd - wipeStart);
    }
  }

  glPushAttrib(GL_VIEWPORT_BIT);
  // The composition pass covers the whole viewport opaquely and tests no
  // depth, so nothing needs clearing under it.
  if (mixFactor != 0.0f || wipeFactor != 0.0f) {
    if (mixFactor > 0.0f) {
      setEffectSampler(mixerEffect, "sampA", outgoingCopy.texture);
      setEffectSampler(mixerEffect, "sampB", incomingCopy.texture);
      setEffectFloat(mixerEffect, "factor", mixerFactor(mixFactor));
      drawPass(mixerEffect);
    } else {
      setEffectSampler(wipeEffect, "sampA", outgoingCopy.texture);
      setEffectSampler(wipeEffect, "sampB", incomingCopy.texture);
      setEffectSampler(wipeEffect, "sampGrad", gradientTexture.name);
      setEffectFloat(wipeEffect, "wipe", wipeValue(wipeFactor));
      drawPass(wipeEffect);
    }
  }
  runBloom();  // pops the viewport
}

void Demo::drawBeatFlash() {
  // A band outside the spectrum would read past its 512 values.
  if (beatBand <= 0 || beatBand > 512 || !spectrum) return;
  drawFade(FadeToWhite, spectrum[beatBand - 1] * 0.1f);
}

static const float kInvisibleOpacity = 0.5f / 255.0f;

void Demo::drawFade(int32_t kind, float amount) {
  float shade = fadeIsBlack(kind) ? 0.0f : 1.0f;
  float opacity = fadeOpacity(kind, amount);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, screen.viewportWidth - 1, 0, screen.viewportHeight - 1, -1, 1);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_FALSE);
  glDisable(GL_TEXTURE_2D);
  // A scene may leave a pass's program bound (the headline pass stays set);
  // the veil is plain colour.
  glUseProgram(0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // A veil below half a step of 8-bit colour changes no pixel; skipping its
  // draw saves a full-viewport blend on most frames (the beat flash is
  // almost always that faint between beats).
  if (opacity >= kInvisibleOpacity) {
    glColor4f(shade, shade, shade, opacity);
    glRecti(0, 0, screen.viewportWidth - 1, screen.viewportHeight - 1);
  }
  glDepthMask(GL_TRUE);
  glPopMatrix();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
}

void Demo::drawPass(ShaderEffect& record) {
  if (!record.technique || quadMesh.polygons.empty()) return;
  pass = fxGetFirstPass(record.technique);
  fxSetPassState(pass);
  drawMesh(quadMesh);
  fxResetPassState(pass);
}
