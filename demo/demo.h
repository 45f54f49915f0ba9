// Demo: the sequencer. It owns the scenes and their timeline, loads everything
// behind the progress bar, and draws one frame per idle turn of the loop:
// scenes with their overlays and veils, the cross-fade or wipe of the captured
// pair, the bloom, the beat flash, the swap.
//
// Scenes and layers reach the shared members (`time`, `spectrum`, `camera`,
// `environmentCube`, `verivurid`) through the one global `demo`. A Demo whose
// init never ran still draws frames: every pass whose effect did not load is
// skipped.
#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <vector>

#include "app/timer.h"
#include "demo/effect.h"
#include "demo/headline_layer.h"
#include "demo/overlay_layer.h"
#include "demo/progress_bar.h"
#include "demo/render_target.h"
#include "demo/timeline.h"
#include "demo/wipe_mask.h"
#include "effects/random.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"

struct FxParameter;
struct FxPass;

// The camera every scene reads for its projection.
struct SharedCamera {
  float eyePosition[3] = {0.0f, 2.0f, 9.0f};
  float fieldOfView = 70.0f;  // vertical, degrees
  float nearPlane = 0.05f;
  float farPlane = 150.0f;
  float aspectRatio = 0.0f;   // viewport width / height, set by the render set-up
};

// What the Demo itself carries from frame to frame: the camera the scenes
// cut, and the starts of the cross-fade and the wipe (set by the outgoing
// entry, read by the incoming one).
struct DemoMovingState {
  SharedCamera camera;
  float mixStart = 0;
  float wipeStart = 0;
};

// Everything the frames move, as one value: the Demo's own state, the
// overlays' handover, the generator's position, and every scene's moving
// state, in timeline order. A run from the show's start goes back to the one
// loading left; the replay keeps more of them on its clock.
struct ShowState {
  DemoMovingState demo;
  OverlayLayer::Handover overlays;
  RandomPosition random = {};
  std::vector<unsigned char> scenes;
};

// Works out the spectrum of the frame at show time t (the render tool's and
// the preview's, from the decoded soundtrack).
struct SpectrumSource {
  const float* (*at)(void* user, float t) = nullptr;
  void* user = nullptr;
};

// Makes the scene of one row of the show's schedule (0 to 4). Tests and tools
// substitute their own; null means the show's scenes.
typedef Effect* (*SceneMaker)(int row);

class Demo {
 public:
  static constexpr uint32_t maxEntries = 64;
  static constexpr float showLength = 246.0f;  // the loop ends once the clock passes this

  int32_t beatBand = 2;  // 1-based spectrum band of the beat flash; 0 switches it off
  uint32_t entryCount = 0;
  FxParameter* parameter = nullptr;  // scratch while a frame sets up a pass
  FxPass* pass = nullptr;
  ProgressBar progress;
  OverlayLayer overlays;
  ShaderEffect brightPassEffect;
  ShaderEffect blurHorizontalEffect;
  ShaderEffect blurVerticalEffect;
  ShaderEffect bloomFinalEffect;
  ShaderEffect overlayEffect;  // loaded so the show can start; no frame step draws it
  ShaderEffect mixerEffect;
  ShaderEffect wipeEffect;
  ShaderEffect wipeOverEffect;  // the wipe laid over the scene already in frameCopy
  GLTexture gradientTexture;   // the wipe's mask
  TimelineEntry entries[maxEntries];
  const float* spectrum = nullptr;  // the Sound's averaged spectrum (512 values), set every frame
  // With a source, a frame begun by beginFrame works its spectrum out the
  // first time something reads it (frameSpectrum); the show sets `spectrum`.
  SpectrumSource spectrumSource;
  bool spectrumPending = false;
  HeadlineLayer verivurid;     // headline plates the scenes draw
  Timer clock;
  uint32_t frameCount = 0;
  float time = 0.0f;  // show time of the current frame
  DemoMovingState state;
  float mixEnd = 0, mixFactor = 0;
  float wipeEnd = 0, wipeFactor = 0;
  // A cross-fade or wipe is under way: an incoming entry is inside its
  // in-transition. Its first frame has a factor of 0 and is composed all the
  // same, showing the outgoing scene alone, as the frames after it continue.
  bool mixing = false, wiping = false;
  Mesh quadMesh;         // the full-screen quad of every post pass
  Mesh environmentCube;  // drawn around the camera by the scenes
  RenderTarget frameCopy, outgoingCopy, incomingCopy, bloomTargetA, bloomTargetB;
  GLuint depthBuffer = 0;
  // Frames are drawn straight into the targets that the composition and the
  // bloom read, instead of into the window and copied from it: in software GL
  // each copy of the viewport costs as much as a full-viewport pass. The
  // window path stays for a multisampled window (the targets have one
  // sample), for targets without depth, and for timelines other than one
  // scene, or an outgoing scene followed by an incoming one.
  bool drawIntoTargets = true;
  bool targetsHaveDepth = false;    // set by the render set-up
  bool targetsHaveStencil = false;  // likewise: the depth buffer is packed depth and stencil
  // Each scene of a wipe is drawn only where the wipe shows it (WipeMask);
  // tests compare frames with the mask off.
  bool maskWipeScenes = true;
  bool wipeOverLargerScene = true;  // with the mask: compose the wipe over the larger scene (tests switch it off)
  // The bloom lays the frame and its glow back into the window; tests leave that pass out to see the
  // frame without glow (drawn into the window: from the targets nothing would reach it).
  bool bloomFinalPass = true;
  WipeMask wipeMask;
  GLint windowSamples = 0;        // read by the render set-up

  SceneMaker sceneMaker = nullptr;
  ShowState startingState;  // what the frames move, as loading left it: rewindScenes goes back to it

  Demo() = default;
  // The Demo owns its scenes and GL objects: a copy would free them twice.
  Demo(const Demo&) = delete;
  Demo& operator=(const Demo&) = delete;
  ~Demo();
  // Adds an entry at the end of the timeline. Past maxEntries the entry is
  // refused and its scene deleted.
  void addEffect(Effect* scene, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                 float outDuration);
  // 0 = everything loaded, clock restarted and music started; 1 = failure.
  int init();
  // The loading alone, on `clock` (whatever counter it was handed): the
  // music is not touched. The render tool and the preview load this way.
  int load();
  // The render set-up: viewport, projection, targets, quad, cube, wipe mask.
  int initRendering();
  void frame();
  // A turn while the window is out of sight: the music is fed and the show
  // ends on its time, nothing is drawn.
  void frameOutOfSight();

  // The parts of a frame, in order; the offline renderer calls them with its
  // own clock and spectrum. composeFrame draws the timeline, the composition
  // and the bloom at `time`; drawBeatFlash reads `spectrum`.
  void composeFrame();
  void runBloom();
  void drawBeatFlash();

  // Starts the frame at show time t whose spectrum comes from the source.
  void beginFrame(float t);
  // The frame's spectrum: worked out at its first reading after beginFrame.
  const float* frameSpectrum();
  // Makes every move composeFrame makes at `time`, drawing nothing: the
  // transitions' starts, the overlays' handover, then every scene active at
  // `time` in timeline order.
  void advanceFrame();
  // Everything the frames move, copied out and back (see ShowState).
  void saveState(ShowState* saved);
  // 0; 1 when the saved state is not one of this timeline (its scenes' states
  // do not fill it exactly): then nothing is restored.
  int restoreState(const ShowState& saved);
  // The state a run from the show's start begins with, kept after loading
  // (also after a failed loading: its state is a half-loaded show's start)
  // and put back; rewindScenes answers as restoreState.
  void keepStartingState();
  int rewindScenes();

  // A black (kinds 1, 2) or white veil over the viewport.
  void drawFade(int32_t kind, float amount);
  // The first pass of the record's technique over the full-screen quad; skipped
  // when the record has no technique.
  void drawPass(ShaderEffect& record);
  // The same over the part of the viewport where the picture's texture
  // coordinates lie in area (u0, v0, u1, v1); nothing for an empty area.
  void drawPassOver(ShaderEffect& record, const float* area);
  // After the texture objects `refilled` were filled with new pictures in
  // place: what the Demo derived from their pixels at loading is derived
  // again (the layers' visible areas, the wipe's mask from the gradient).
  void picturesRefilled(const std::vector<uint32_t>& refilled);
  // Frees everything loading made (the scenes' and its own effects, mesh
  // buffers, glyph lists, every texture object, the render targets) through
  // the owners that made it, deletes the scenes and puts every value back to
  // start-up's, so that load can run again in the same GL context, which must
  // be current. The running show never calls it.
  void unload();
  // Frees the framebuffers and the render buffer; the GL context must still be
  // current. Safe to call twice.
  void releaseGlObjects();

 private:
  RenderTarget* drawnImage = nullptr;  // the frame's image, when drawn into a target
  bool canDrawIntoTargets() const;
  void deleteScenes();
  void updateTransitionFactors();
  int loadScenes(int* quitCode);  // *quitCode: a quit taken meanwhile, or left alone
  int loadParts(int* quitCode);
  int loadCompositing();
  // Puts every value back to start-up's once unload has freed what they name.
  Demo& operator=(Demo&&) = default;
};

extern Demo demo;
