// The offline renderer's core, shared by verivurid-render and the tests. See
// offline_renderer.h. Failures are reported on stderr and returned; nothing
// here exits the process.
#include "tools/render/offline_renderer.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/cg_setup.h"
#include "app/gl_context.h"
#include "app/screen.h"
#include "audio/spectrum.h"
#include "audio/vorbis_decode.h"
#include "demo/show_schedule.h"
#include "platform/counter.h"
#include "resources/load_failure.h"
#include "resources/loader.h"

namespace {
const char* soundtrackPath = "music/kestrum_-_soundtrack.ogg";

// During loading the clock moves one 60th of a second per reading, so the
// progress bar's fades end after a fixed number of drawings. Only the Demo's
// clock reads it, on this thread: the music's thread keeps the platform counter.
int64_t steppingTicks = 0;
bool steppingFrequency(int64_t* ticksPerSecond) {
  *ticksPerSecond = 60;
  return true;
}
bool steppingRead(int64_t* ticks) {
  *ticks = ++steppingTicks;
  return true;
}
const CounterSource steppingClock = {steppingFrequency, steppingRead};

const float* rendererSpectrum(void* renderer, float t) { return ((OfflineRenderer*)renderer)->spectrumAt(t); }
}  // namespace

OfflineRenderer::~OfflineRenderer() { close(); }

int OfflineRenderer::open(int w, int h) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "verivurid-render: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  requestGlContext(glesRequested);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window = SDL_CreateWindow("verivurid-render", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    std::fprintf(stderr, "verivurid-render: SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  glContext = SDL_GL_CreateContext(window);
  if (!glContext) {
    std::fprintf(stderr, "verivurid-render: SDL_GL_CreateContext: %s\n", SDL_GetError());
    return 1;
  }
  const char* problem = nullptr;
  if (startGlContext(&problem) != 0) {
    std::fprintf(stderr, "verivurid-render: %s\n", problem);
    return 1;
  }
  startGpuState(w, h);
  SDL_GL_SetSwapInterval(0);  // may fail (Xvfb): frames are not paced anyway
  width = w;
  height = h;
  screen.width = w;
  screen.height = h;
  screen.fullscreen = false;
  screen.window = window;
  screen.glContext = glContext;
  if (createCgContext(&screen.cgContext) != 0) return 1;
  return 0;
}

int OfflineRenderer::load(SceneMaker scenes, bool withMusic) {
  // Whatever a show loaded before left is gone before this one loads, so a
  // failed load never replays from the old show's states.
  snapshots.clear();
  snapshotsFps = 0;
  nextClockFrame = 0;
  onClock = true;
  clockFps = fps;
  steppingTicks = 0;
  demo.sceneMaker = scenes;
  demo.spectrumSource.at = rendererSpectrum;
  demo.spectrumSource.user = this;
  demo.clock = Timer(&steppingClock);
  int failed = demo.load();
  if (failed) {
    reportLoadFailure("Demo::init");  // unattended, under the show's own caption: its line, then the end
    std::fprintf(stderr, "verivurid-render: the show did not load (see the messages above)\n");
    return 1;
  }
  if (missingLayerParts() != 0) return 1;
  if (!withMusic) return 0;
  uint32_t size = loader.fileSize(soundtrackPath);
  soundtrackFile.resize(size);
  int channels = 0;
  char* buffer = soundtrackFile.data();
  if (size == 0 || loader.extractFile(soundtrackPath, &buffer) != 0 ||
      decodeVorbis((const unsigned char*)soundtrackFile.data(), soundtrackFile.size(), &music, &channels,
                   &musicRate) != 0 ||
      channels != 2 || musicRate <= 0) {
    std::fprintf(stderr, "verivurid-render: the soundtrack %s cannot be read or decoded\n", soundtrackPath);
    soundtrackFile.clear();
    music.clear();
    return 1;
  }
  return 0;
}

// The show leaves out an overlay or headline picture that does not load, and
// a layer whose effects did not load draws nothing: it plays on without them.
// A render is a record of the show's frames, so here the same damage fails.
int OfflineRenderer::missingLayerParts() {
  int overlays = showOverlayCount - (int)demo.overlays.items.size();
  int headlines = showHeadlineCount - (int)demo.verivurid.items.size();
  if (overlays > 0 || headlines > 0) {
    std::fprintf(stderr, "verivurid-render: %d overlay and %d headline pictures did not load\n", overlays, headlines);
    return 1;
  }
  if (!demo.overlays.faderEffect.technique || !demo.overlays.mixerEffect.technique ||
      !demo.verivurid.headlineEffect.technique) {
    std::fprintf(stderr, "verivurid-render: the effects of the overlay or headline layer did not load\n");
    return 1;
  }
  return 0;
}

const float* OfflineRenderer::spectrumAt(float t) {
  if (music.empty()) return silence.data();
  int64_t frames = (int64_t)(music.size() / 2);
  int64_t heard = (int64_t)std::llround((double)t * musicRate);
  stereoSpectrumAt(music.data(), frames, heard, spectrum);
  return spectrum;
}

int64_t OfflineRenderer::snapshotFrames() const { return std::max<int64_t>(1, std::llround(fps)); }

void OfflineRenderer::forgetSnapshots() {
  snapshots.clear();
  onClock = false;
}

// A run still at its start can take any rate; one under way stays on its own.
void OfflineRenderer::followRate() {
  if (onClock && nextClockFrame == 0) clockFps = fps;
  if (clockFps != fps) onClock = false;
  if (snapshotsFps != fps) {
    snapshots.clear();
    snapshotsFps = fps;
  }
}

void OfflineRenderer::keepSnapshot() {
  const int64_t every = snapshotFrames();
  if (nextClockFrame > 0 && nextClockFrame % every == 0 && (int64_t)snapshots.size() == nextClockFrame / every - 1) {
    snapshots.emplace_back();
    demo.saveState(&snapshots.back());
  }
}

void OfflineRenderer::draw(float t) {
  followRate();
  const bool clockFrame = onClock && clockFrameTime(nextClockFrame) == t;
  if (clockFrame) keepSnapshot();
  // The show's scenes read the spectrum of the frame before; here every frame
  // reads its own moment's, which keeps single frames repeatable.
  demo.beginFrame(t);
  demo.composeFrame();
  demo.drawBeatFlash();
  if (clockFrame)
    ++nextClockFrame;
  else
    onClock = false;
}

void OfflineRenderer::replayTo(float t) {
  followRate();
  // The first frame of the clock at or after t.
  int64_t target = (int64_t)std::ceil((double)t * fps);
  if (target < 0) target = 0;
  while (target > 0 && clockFrameTime(target - 1) >= t) --target;
  while (clockFrameTime(target) < t) ++target;
  // The nearest snapshot at or before the target (0: loading's state).
  const int64_t every = snapshotFrames();
  const int64_t nearest = std::min<int64_t>(target / every, (int64_t)snapshots.size());
  if (!onClock || nextClockFrame > target || nextClockFrame < nearest * every) {
    // Every state kept here is this show's since its loading: one that does
    // not fit is a fault, said once per replay, and the replay goes on from
    // the state the scenes have.
    if ((nearest == 0 ? demo.rewindScenes() : demo.restoreState(snapshots[nearest - 1])) != 0)
      std::fprintf(stderr, "verivurid-render: a saved state does not fit the show's timeline\n");
    nextClockFrame = nearest * every;
    onClock = true;
    clockFps = fps;
  }
  for (; nextClockFrame < target; ++nextClockFrame) {
    keepSnapshot();
    demo.beginFrame(clockFrameTime(nextClockFrame));
    demo.advanceFrame();
  }
}

void OfflineRenderer::render(float t, std::vector<unsigned char>* rgba) {
  draw(t);
  read(GL_RGBA, rgba);
}

void OfflineRenderer::read(unsigned format, std::vector<unsigned char>* pixels) {
  pixels->resize((size_t)width * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  // ES reads colour as RGBA bytes only, so BGRA is made here. Other formats
  // (a test's depth read) go to GL as asked: desktop GL reads them, ES has no
  // depth read-back and reports it as GL's error.
  bool bgra = format == GL_BGRA;
  glReadPixels(0, 0, width, height, bgra ? GL_RGBA : (GLenum)format, GL_UNSIGNED_BYTE, pixels->data());
  if (bgra)
    for (size_t i = 0; i < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
}

void OfflineRenderer::swap() { SDL_GL_SwapWindow(window); }

void OfflineRenderer::close() {
  if (glContext) {
    demo.releaseGlObjects();
    destroyCgContext(&screen.cgContext);
    SDL_GL_DeleteContext(glContext);
  }
  glContext = nullptr;
  screen.glContext = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  screen.window = nullptr;
}
