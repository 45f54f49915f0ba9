// The preview's session. See preview_session.h. The replay and the frame are
// the offline renderer's; the wall clock is the platform counter the music
// follows, so picture and sound run on one clock from each playFrom.
#include "tools/preview/preview_session.h"

#include <SDL.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/sound.h"
#include "demo/demo.h"
#include "demo/show_schedule.h"
#include "app/screen.h"
#include "fxruntime/fx.h"
#include "platform/counter.h"
#include "resources/data_location.h"
#include "resources/load_failure.h"
#include "resources/loader.h"
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"
#include "tools/preview/effect_problem.h"
#include "tools/preview/readout_text.h"

int64_t PreviewSession::counterNow() const {
  int64_t ticks = 0;
  queryCounterOf(clock, &ticks);
  return ticks;
}

namespace {

// True when data.zip has the item: only those are read by the show, so a
// change to anything else (an editor's scratch file) loads nothing.
bool archiveHolds(const std::string& item) {
  std::string loose;
  loose.swap(loader.looseFolder);
  bool holds = loader.fileSize(item.c_str()) != 0;
  loose.swap(loader.looseFolder);
  return holds;
}

bool inFolder(const std::string& item, const std::string& folder) {
  return sameItemName(item.substr(0, folder.size()), folder);
}
bool isTexture(const std::string& item) { return inFolder(item, "textures/"); }
bool isMesh(const std::string& item) { return inFolder(item, "objects/"); }
}  // namespace

int PreviewSession::open(int width, int height, const std::string& assetsFolder) {
  if (archivePath.empty()) archivePath = showArchivePath();
  if (!assetsFolder.empty()) {
    loader.looseFolder = assetsFolder + "/data";
    if (watch.open(loader.looseFolder, archivePath) != 0) return 1;
  }
  if (renderer.open(width, height) != 0) return 1;
  SDL_SetWindowTitle(renderer.window, "verivurid-preview");
  SDL_ShowWindow(renderer.window);
  SDL_GL_SetSwapInterval(1);  // paced by the display where it can; may fail (Xvfb)
  if (renderer.load() != 0) return 1;
  keepSnapshots();
  return 0;
}

void PreviewSession::keepSnapshots() {
  renderer.replayTo(Demo::showLength);
  jumped = true;
}

void PreviewSession::start() {
  transport.start(Demo::showLength, showBoundaries());
  int64_t frequency = 0;
  queryCounterFrequencyOf(clock, &frequency);
  ticksPerSecond = (double)frequency;
  jumped = true;
  lastTicks = counterNow();
}

void PreviewSession::press(TransportKey key, bool shift) {
  bool wasPaused = transport.paused;
  if (transport.press(key, shift)) jumped = true;
  if (transport.paused != wasPaused) {
    if (transport.paused) {
      sound.stop();
    } else {
      sound.playFrom(transport.time);
      lastTicks = counterNow();
    }
  }
  redraw = true;  // the readout changes even where the frame does not
}

void PreviewSession::seek(double t) {
  transport.seek(t);
  jumped = true;
}

void PreviewSession::catchUp() {
  if (!jumped) return;
  renderer.replayTo((float)transport.time);
  if (!transport.paused) sound.playFrom(transport.time);
  jumped = false;
  lastTicks = counterNow();  // the replay's time is not show time
}

void PreviewSession::drawShowFrame() {
  catchUp();
  renderer.draw((float)transport.time);
}

void PreviewSession::updateReadout() {
  char frame[64];
  std::snprintf(frame, sizeof frame, "frame %.1f ms", frameMilliseconds);
  std::vector<std::string> lines = {formatShowTime(transport.time), sectionText(transport.time), frame,
                                    transportText(transport)};
  if (!problem.empty()) lines.push_back(problem);
  readout.set(lines, renderer.width - 16);
}

void PreviewSession::reloadChanged() {
  std::vector<std::string> items;
  bool archiveChanged = false;
  watch.poll(&items, &archiveChanged);
  bool whole = archiveChanged;
  for (const std::string& item : items) {
    if (whole) break;  // the whole show loads again anyway
    bool isEffect = false;
    for (ShaderEffect* record = firstLiveShaderEffect(); record && !isEffect; record = record->nextLive)
      isEffect = sameItemName(record->path, item);
    if (isEffect) {
      reloadEffect(item);
    } else if (!archiveHolds(item)) {
      continue;  // an editor's scratch file, say: the show reads nothing of it
    } else if (isTexture(item)) {
      reloadPicture(item);
    } else if (isMesh(item)) {
      reloadMeshItem(item);
    } else {
      whole = true;  // a font or the music: what the scenes made of it at loading goes with it
    }
  }
  if (whole) reloadShow(archiveChanged);
}

void PreviewSession::reportItemProblem(const std::string& item, const char* what) {
  problem = item + ": " + what + "; the previous version stays";
  std::fprintf(stderr, "verivurid-preview: %s\n", problem.c_str());
  redraw = true;
}

int PreviewSession::reloadPicture(const std::string& item) {
  lastLoadFailure.step = nullptr;
  std::vector<uint32_t> reloaded;
  int failed = reloadTexture(loader, item, &reloaded);
  if (failed == 2) {
    reportItemProblem(item, "a cube map and a flat picture do not replace each other");
    return 1;
  }
  if (failed != 0) {
    std::string what = std::string(lastLoadFailure.step ? lastLoadFailure.step : "load") + " failed";
    reportItemProblem(item, what.c_str());
    return 1;
  }
  demo.picturesRefilled(reloaded);
  problem.clear();
  ++itemReloads;
  redraw = true;
  return 0;
}

int PreviewSession::reloadMeshItem(const std::string& item) {
  lastLoadFailure.step = nullptr;
  int meshes = 0;
  if (reloadMesh(loader, item, &meshes) != 0) {
    std::string what = std::string(lastLoadFailure.step ? lastLoadFailure.step : "load") + " failed";
    reportItemProblem(item, what.c_str());
    return 1;
  }
  problem.clear();
  ++itemReloads;
  redraw = true;
  return 0;
}

int PreviewSession::reloadEffect(const std::string& path) {
  for (ShaderEffect* record = firstLiveShaderEffect(); record; record = record->nextLive) {
    if (!sameItemName(record->path, path)) continue;
    // A new record joins the list at its head, so the walk goes on unharmed.
    ShaderEffect fresh;
    fresh.path = record->path;
    if (loadShader(loader, fresh) != 0) {
      problem = effectProblem(path, fxGetLastListing(screen.cgContext));
      std::fprintf(stderr, "verivurid-preview: %s\n", problem.c_str());
      redraw = true;
      return 1;
    }
    // Each record owns its effect: the old one goes, the new one stays.
    unloadShader(*record);
    record->effect = fresh.effect;
    record->technique = fresh.technique;
  }
  problem.clear();
  ++effectReloads;
  redraw = true;
  return 0;
}

int PreviewSession::reloadShow(bool reopenArchive) {
  if (reopenArchive && loader.open(archivePath.c_str()) != 0) {
    problem = archivePath + ": cannot be opened again";
    std::fprintf(stderr, "verivurid-preview: %s\n", problem.c_str());
    return 1;
  }
  // The old show unloaded, while its context is current, then the render
  // tool's loading into the Demo as at start-up.
  demo.unload();
  // The new scenes start from loading's state, whatever follows: replayed
  // to the show time before the next frame.
  jumped = true;
  redraw = true;
  if (renderer.load() != 0) {
    problem = "the show did not load again (see stderr)";
    return 1;
  }
  keepSnapshots();
  // The music too: the picture reacts to the spectrum of the new track, so
  // the sound must be the new track as well. A track that does not decode
  // keeps the old one playing (said on stderr).
  if (sound.reloadMusic() != 0) {
    problem = "the music did not load again; the previous track plays (see stderr)";
    return 1;
  }
  problem.clear();
  ++showReloads;
  return 0;
}

void PreviewSession::step() {
  if (watch.fd >= 0) reloadChanged();
  int64_t now = counterNow();
  double seconds = ticksPerSecond > 0 ? (double)(now - lastTicks) / ticksPerSecond : 0.0;
  lastTicks = now;
  bool wasPaused = transport.paused;
  if (transport.advance(seconds)) jumped = true;
  if (transport.paused && !wasPaused) sound.stop();  // the end of the show
  if (transport.paused && !jumped && !redraw) {
    SDL_Delay(5);
    return;
  }
  // Drawn again while paused, the frame is drawn as after a seek: its state
  // was already advanced past it.
  if (transport.paused) jumped = true;
  catchUp();
  int64_t begin = counterNow();
  drawShowFrame();
  if (showReadout) {
    updateReadout();
    readout.draw(renderer.width, renderer.height);
  }
  renderer.swap();
  redraw = false;
  if (ticksPerSecond > 0) frameMilliseconds = (double)(counterNow() - begin) * 1000.0 / ticksPerSecond;
  sound.update();
}

void PreviewSession::close() {
  watch.close();
  readout.release();
  renderer.close();
}
