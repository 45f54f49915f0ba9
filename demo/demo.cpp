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

#include <algorithm>
#include <cstring>

#include "app/screen.h"
#include "audio/sound.h"
#include "demo/effect_params.h"
#include "demo/framebuffer_calls.h"
#include "gpu/state_cache.h"
#include "demo/transitions.h"
#include "demo/viewport.h"
#include "demo/visible_area.h"
#include "platform/events.h"

Demo::~Demo() {
  deleteScenes();
  // Normally released already, before the display went down; without a
  // context there is nothing left to free.
  if (SDL_GL_GetCurrentContext()) releaseGlObjects();
}

void Demo::deleteScenes() {
  for (uint32_t i = 0; i < entryCount; ++i) {
    delete entries[i].scene;
    entries[i].scene = nullptr;
  }
  entryCount = 0;
}

void Demo::releaseGlObjects() {
  fboDeleteRenderbuffer(&depthBuffer);
  wipeMask.release();
  bloomTargetB.release();
  bloomTargetA.release();
  incomingCopy.release();
  outgoingCopy.release();
  frameCopy.release();
}

namespace {
bool among(const std::vector<uint32_t>& names, GLuint name) {
  return name && std::find(names.begin(), names.end(), name) != names.end();
}

void findVisibleAreasAgain(std::vector<OverlayItem>& items, const std::vector<uint32_t>& refilled) {
  for (OverlayItem& item : items)
    if (among(refilled, item.texture)) findVisibleArea(keptPixels(item.texture), item.visibleArea);
}
}  // namespace

void Demo::picturesRefilled(const std::vector<uint32_t>& refilled) {
  findVisibleAreasAgain(overlays.items, refilled);
  findVisibleAreasAgain(verivurid.items, refilled);
  if (among(refilled, gradientTexture.name)) wipeMask.create(keptPixels(gradientTexture.name));
}

void Demo::addEffect(Effect* scene, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                     float outDuration) {
  // Past the table an entry would overwrite the members after it; the scene
  // is the Demo's to delete either way.
  if (entryCount >= maxEntries) {
    delete scene;
    return;
  }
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
  // The scenes of the next frame react to this frame's spectrum.
  spectrum = sound.readSpectrum();
  drawBeatFlash();
  screen.swapBuffers();
  ++frameCount;
  if (time > showLength) postQuitEvent(0);
}

void Demo::frameOutOfSight() {
  sound.update();
  if (clock.read() > showLength) postQuitEvent(0);
}

// Whether this frame can be drawn into the targets: the targets exist with
// depth, the window is single-sampled, and the active entries are one or more
// scenes outside any cross-fade or wipe, or exactly an outgoing scene followed
// by an incoming one. Anything else takes the window path.
bool Demo::canDrawIntoTargets() const {
  if (!drawIntoTargets || !targetsHaveDepth || windowSamples > 0) return false;
  if (!frameCopy.framebuffer || !outgoingCopy.framebuffer || !incomingCopy.framebuffer ||
      !bloomTargetA.framebuffer || !bloomTargetB.framebuffer)
    return false;
  int active = 0, outgoingAt = 0, incomingAt = 0;  // 1-based places among the active entries
  for (uint32_t i = 0; i < entryCount; ++i) {
    const TimelineEntry& entry = entries[i];
    if (!entryActive(entry, time)) continue;
    ++active;
    const bool outgoing = entryIsOutgoing(entry, time), incoming = entryIsIncoming(entry, time);
    if ((outgoing && (incoming || outgoingAt)) || (incoming && incomingAt)) return false;
    if (outgoing) outgoingAt = active;
    if (incoming) incomingAt = active;
  }
  if (!outgoingAt && !incomingAt) return true;
  return active == 2 && outgoingAt == 1 && incomingAt == 2;
}

// The cross-fade's and the wipe's start, end and factor at `time`, from the
// active entries in timeline order: an outgoing entry sets its transition's
// start, an incoming one its end and factor, and marks the transition under
// way. Both factors are 0 outside a transition; the starts keep their values
// between frames.
void Demo::updateTransitionFactors() {
  mixFactor = 0.0f;
  wipeFactor = 0.0f;
  mixing = false;
  wiping = false;
  for (uint32_t i = 0; i < entryCount; ++i) {
    const TimelineEntry& entry = entries[i];
    if (!entryActive(entry, time)) continue;
    const bool outgoing = entryIsOutgoing(entry, time), incoming = entryIsIncoming(entry, time);
    if (entry.outKind == MixOut && outgoing) state.mixStart = entry.end - entry.outDuration;
    if (entry.inKind == MixIn && incoming) {
      mixEnd = entry.start + entry.inDuration;
      mixFactor = (time - state.mixStart) / (mixEnd - state.mixStart);
      mixing = true;
    }
    if (entry.outKind == WipeOut && outgoing) state.wipeStart = entry.end - entry.outDuration;
    if (entry.inKind == WipeIn && incoming) {
      wipeEnd = entry.start + entry.inDuration;
      wipeFactor = (time - state.wipeStart) / (wipeEnd - state.wipeStart);
      wiping = true;
    }
  }
}

void Demo::composeFrame() {
  const bool intoTargets = canDrawIntoTargets();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  updateTransitionFactors();
  // A frame inside a transition composes it, from its first frame on: at
  // the exact start the factor is 0 and the composition shows the outgoing
  // scene, where the incoming one drawn over it would flash up for a frame.
  const bool composing = mixing || wiping;
  const bool composingWipe = wiping && !mixing;
  const bool maskingWipe = composingWipe && maskWipeScenes && intoTargets && targetsHaveStencil && wipeMask.ready();
  // A masked wipe draws the scene that shows over more of the frame straight
  // into frameCopy and lays the other over it afterwards, only where that one
  // has any weight: the composition then covers at most about half the frame.
  const bool wipeOverFrame = maskingWipe && wipeOverLargerScene && wipeOverEffect.technique;
  bool outgoingInFrame = true;
  if (wipeOverFrame) {
    const float wipe = wipeValue(wipeFactor);
    outgoingInFrame = wipeMask.hiddenCellCount(wipe, true) <= wipeMask.hiddenCellCount(wipe, false);
  }
  drawnImage = nullptr;
  if (intoTargets) {
    frameCopy.bind();
    glViewport(0, 0, frameCopy.width, frameCopy.height);
    drawnImage = &frameCopy;
  }
  // A composing frame drawn into the targets makes frameCopy's image with
  // the composition pass, which covers it opaquely, or draws a scene of the
  // pair into it from black below: clearing it here would only cost a pass
  // over memory.
  if (!(intoTargets && composing)) glClear(GL_COLOR_BUFFER_BIT);

  for (uint32_t i = 0; i < entryCount; ++i) {
    const TimelineEntry& entry = entries[i];
    if (!entryActive(entry, time)) continue;
    const bool outgoing = entryIsOutgoing(entry, time), incoming = entryIsIncoming(entry, time);
    if (intoTargets && (outgoing || incoming)) {
      // The pair of a transition each start from black in their own target
      // (the larger scene of a masked wipe in frameCopy).
      if (wipeOverFrame && outgoing == outgoingInFrame)
        drawnImage = &frameCopy;
      else
        drawnImage = outgoing ? &outgoingCopy : &incomingCopy;
      drawnImage->bind();
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // A packed depth and stencil buffer is cleared whole: clearing its depth
    // alone would keep the stencil bits, a slower masked clear.
    glClear(targetsHaveStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    const bool masked =
        maskingWipe && ((entry.outKind == WipeOut && outgoing) || (entry.inKind == WipeIn && incoming));
    if (masked) wipeMask.begin(wipeValue(wipeFactor), outgoing);
    entry.scene->render(time - entry.start);
    overlays.render(time);

    float inAmount = entryInFadeAmount(entry, time);
    if (inAmount >= 0.0f) drawFade(entry.inKind, inAmount);
    float outAmount = entryOutFadeAmount(entry, time);
    if (outAmount >= 0.0f) drawFade(entry.outKind, outAmount);
    if (masked) wipeMask.end();

    if (!intoTargets) {
      if ((entry.outKind == MixOut || entry.outKind == WipeOut) && outgoing) outgoingCopy.capture();
      if ((entry.inKind == MixIn || entry.inKind == WipeIn) && incoming) incomingCopy.capture();
    }
  }

  // The composition pass covers the whole viewport opaquely and tests no
  // depth, so nothing needs clearing under it; the wipe laid over a scene
  // blends over that scene where the other one shows.
  if (composing) {
    if (intoTargets) {
      frameCopy.bind();
      drawnImage = &frameCopy;
    }
    if (mixing) {
      setEffectSampler(mixerEffect, "sampA", outgoingCopy.texture);
      setEffectSampler(mixerEffect, "sampB", incomingCopy.texture);
      setEffectFloat(mixerEffect, "factor", mixerFactor(mixFactor));
      drawPass(mixerEffect);
    } else if (wipeOverFrame) {
      const float wipe = wipeValue(wipeFactor);
      // The depth and stencil buffer is the targets' own: bit 1 holds the
      // last scene's hidden cells, bit 2 gets those of the scene laid over.
      wipeMask.clipToShownCells(wipe, !outgoingInFrame);
      if (wipeMask.mark(wipe, !outgoingInFrame, 2)) WipeMask::testOutside(2);
      setEffectSampler(wipeOverEffect, "sampOver", (outgoingInFrame ? incomingCopy : outgoingCopy).texture);
      setEffectSampler(wipeOverEffect, "sampGrad", gradientTexture.name);
      setEffectFloat(wipeOverEffect, "wipe", wipe);
      setEffectFloat(wipeOverEffect, "overIncoming", outgoingInFrame ? 1.0f : 0.0f);
      drawPass(wipeOverEffect);
      wipeMask.end();
    } else {
      setEffectSampler(wipeEffect, "sampA", outgoingCopy.texture);
      setEffectSampler(wipeEffect, "sampB", incomingCopy.texture);
      setEffectSampler(wipeEffect, "sampGrad", gradientTexture.name);
      setEffectFloat(wipeEffect, "wipe", wipeValue(wipeFactor));
      drawPass(wipeEffect);
    }
  }
  if (intoTargets) {
    gpuBindFramebuffer(0);
    Viewport viewport = showViewport(screen.width, screen.height);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // Only the bars around a letterboxed viewport are not drawn over.
    if (viewport.width != screen.width || viewport.height != screen.height) glClear(GL_COLOR_BUFFER_BIT);
  }
  glPushAttrib(GL_VIEWPORT_BIT);
  runBloom();  // pops the viewport
}

void Demo::beginFrame(float t) {
  time = t;
  spectrumPending = spectrumSource.at != nullptr;
}

const float* Demo::frameSpectrum() {
  if (spectrumPending) {
    spectrum = spectrumSource.at(spectrumSource.user, time);
    spectrumPending = false;
  }
  return spectrum;
}

void Demo::advanceFrame() {
  updateTransitionFactors();
  overlays.advance(time);
  for (uint32_t i = 0; i < entryCount; ++i) {
    const TimelineEntry& entry = entries[i];
    if (entryActive(entry, time)) entry.scene->advance(time - entry.start);
  }
}

void Demo::saveState(ShowState* saved) {
  saved->demo = state;
  saved->overlays = overlays.handover;
  saveRandomPosition(&saved->random);
  saved->scenes.clear();
  for (uint32_t i = 0; i < entryCount; ++i) {
    StateBytes bytes = entries[i].scene->movingState();
    const unsigned char* from = (const unsigned char*)bytes.data;
    saved->scenes.insert(saved->scenes.end(), from, from + bytes.size);
  }
}

int Demo::restoreState(const ShowState& saved) {
  // Half a restore would leave scenes of two different runs side by side.
  size_t total = 0;
  for (uint32_t i = 0; i < entryCount; ++i) total += entries[i].scene->movingState().size;
  if (total != saved.scenes.size()) return 1;
  state = saved.demo;
  overlays.handover = saved.overlays;
  restoreRandomPosition(saved.random);
  size_t at = 0;
  for (uint32_t i = 0; i < entryCount; ++i) {
    StateBytes bytes = entries[i].scene->movingState();
    if (bytes.size) std::memcpy(bytes.data, saved.scenes.data() + at, bytes.size);
    at += bytes.size;
  }
  return 0;
}

void Demo::keepStartingState() { saveState(&startingState); }

int Demo::rewindScenes() { return restoreState(startingState); }

void Demo::drawBeatFlash() {
  // A band outside the spectrum would read past its 512 values.
  const float* bands = frameSpectrum();
  if (beatBand <= 0 || beatBand > 512 || !bands) return;
  drawFade(FadeToWhite, bands[beatBand - 1] * 0.1f);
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

void Demo::drawPassOver(ShaderEffect& record, const float* area) {
  if (isWholePicture(area)) {
    drawPass(record);
    return;
  }
  if (!record.technique || quadMesh.polygons.empty() || !(area[2] > area[0] && area[3] > area[1])) return;
  pass = fxGetFirstPass(record.technique);
  fxSetPassState(pass);
  // The full-screen quad puts texture coordinate (u, v) at clip position
  // (2u - 1, 2v - 1); the part keeps that mapping and the quad's diagonal.
  const float u[4] = {area[0], area[2], area[2], area[0]}, v[4] = {area[1], area[1], area[3], area[3]};
  const int corners[6] = {0, 1, 2, 0, 2, 3};
  glBegin(GL_TRIANGLES);
  for (int corner : corners) {
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(u[corner], v[corner]);
    glVertex3f(2.0f * u[corner] - 1.0f, 2.0f * v[corner] - 1.0f, 0.0f);
  }
  glEnd();
  fxResetPassState(pass);
}

void Demo::drawPass(ShaderEffect& record) {
  if (!record.technique || quadMesh.polygons.empty()) return;
  pass = fxGetFirstPass(record.technique);
  fxSetPassState(pass);
  drawMesh(quadMesh);
  fxResetPassState(pass);
}
