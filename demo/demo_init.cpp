// Demo::init, the loading sequence: the bar fades in, the scenes are created
// and loaded one by one (the bar grows after each), then the render set-up, the
// post-processing effects, the two layers and their schedules; the bar fades
// out; then the show clock and the music start in the same moment.
//
// The first failing scene fades the bar out and stops the loading (the scene
// reported its cause); a failing render set-up or post effect stops it at once.
// The layers' failures are not fatal: what did not load is not drawn.
//
// Demo::unload is the loading's reverse, for a program that loads the whole
// show again in the same GL context: every owner frees what its loading made.
#include <SDL.h>

#include "app/screen.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "demo/show_schedule.h"
#include "effects/random.h"
#include "effects/show_scenes.h"
#include "platform/events.h"
#include "resources/loader.h"

namespace {
struct PostEffect {
  ShaderEffect Demo::*record;
  const char* path;
  bool required;
};

// The wipe laid over its larger scene only speeds the wipe up: without it the
// frame mixes the two scene images with the wipe effect, as it always could,
// so its failure does not stop the show.
const PostEffect postEffects[] = {
    {&Demo::brightPassEffect, "shaders/bloom-bright_pass.cgfx", true},
    {&Demo::blurHorizontalEffect, "shaders/bloom-gaussH.cgfx", true},
    {&Demo::blurVerticalEffect, "shaders/bloom-gaussV.cgfx", true},
    {&Demo::bloomFinalEffect, "shaders/bloom-final.cgfx", true},
    {&Demo::overlayEffect, "shaders/post-overlay.cgfx", true},
    {&Demo::mixerEffect, "shaders/post-mixer.cgfx", true},
    {&Demo::wipeEffect, "shaders/post-wipe.cgfx", true},
    {&Demo::wipeOverEffect, "shaders/post-wipe-over.cgfx", false},
};
}  // namespace

int Demo::init() {
  if (load() != 0) return 1;
  clock.restart();
  sound.play();
  return 0;
}

int Demo::load() {
  // Nothing of a show loaded before may pass for this one's start.
  startingState = ShowState();
  int quitCode = -1;
  int failed = loadParts(&quitCode);
  // A run from the start of a half-loaded show (the preview plays on after a
  // failed reload) rewinds to where its loading stopped.
  keepStartingState();
  if (!failed && quitCode >= 0) postQuitEvent(quitCode);
  return failed;
}

int Demo::loadParts(int* quitCode) {
  progress.fade(clock, 1, 1.0f);
  SceneMaker make = sceneMaker ? sceneMaker : makeShowScene;
  for (int row = 0; row < showSceneCount; ++row) {
    const ScheduleRow& r = showScenes[row];
    addEffect(make(row), r.start, r.end, r.inKind, r.inDuration, r.outKind, r.outDuration);
  }
  // Seeded once, before the first scene's init: the scenes draw their load-time
  // layouts in timeline order, so those layouts are the same on every run.
  seedRandom(12345);
  // A quit taken from the queue between scenes must not be lost: the loading
  // goes on, and the quit is put back once it is over. (After a failure the
  // show ends with code 1 anyway.)
  if (loadScenes(quitCode) != 0) return 1;
  if (initRendering() != 0) return 1;
  if (loadCompositing() != 0) return 1;
  progress.fade(clock, 2, 1.0f);
  return 0;
}

int Demo::loadScenes(int* quitCode) {
  for (uint32_t i = 0; i < entryCount; ++i) {
    if (entries[i].scene->init() != 0) {
      progress.fade(clock, 2, 1.0f);
      return 1;
    }
    SDL_Event event;
    if (pollEvent(&event)) {
      int code = 0;
      if (isQuitEvent(event, &code)) {
        *quitCode = code;
      } else {
        screen.windowProc(event);
      }
    }
    progress.advance(entryCount);
  }
  return 0;
}

void Demo::unload() {
  for (uint32_t i = 0; i < entryCount; ++i) entries[i].scene->unload();
  for (const PostEffect& post : postEffects) unloadShader(this->*post.record);
  overlays.unload();
  verivurid.unload();
  unloadMesh(quadMesh);
  unloadMesh(environmentCube);
  releaseGlObjects();
  // Every picture's object, the overlays', headlines' and gradient's among
  // them, was made by loadTexture.
  deleteLoadedTextures();
  deleteScenes();
  // Nothing is left to free: the old values go, and the Demo is as at start-up.
  *this = Demo();
}

int Demo::loadCompositing() {
  for (const PostEffect& post : postEffects) {
    ShaderEffect& record = this->*post.record;
    record.path = post.path;
    if (loadShader(loader, record) != 0 && post.required) return 1;
  }
  overlays.init();
  verivurid.init();
  for (const ScheduleRow& r : showOverlays)
    overlays.add(r.path, r.start, r.end, r.inKind, r.inDuration, r.outKind, r.outDuration);
  for (const ScheduleRow& r : showHeadlines)
    verivurid.add(r.path, r.start, r.end, r.inKind, r.inDuration, r.outKind, r.outDuration);
  return 0;
}
