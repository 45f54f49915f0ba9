// The preview's session. See preview_session.h. The replay and the frame are
// the offline renderer's; the wall clock is the platform counter the music
// follows, so picture and sound run on one clock from each playFrom.
#include "tools/preview/preview_session.h"

#include <SDL.h>

#include <cstdio>

#include "audio/sound.h"
#include "demo/demo.h"
#include "platform/counter.h"
#include "tools/preview/readout_text.h"
#include "demo/show_schedule.h"

namespace {
int64_t counterNow() {
  int64_t ticks = 0;
  queryCounter(&ticks);
  return ticks;
}
}  // namespace

int PreviewSession::open(int width, int height, const std::string& assetsFolder) {
  (void)assetsFolder;
  if (renderer.open(width, height) != 0) return 1;
  SDL_SetWindowTitle(renderer.window, "verivurid-preview");
  SDL_ShowWindow(renderer.window);
  SDL_GL_SetSwapInterval(1);  // paced by the display where it can; may fail (Xvfb)
  if (renderer.load() != 0) return 1;
  return 0;
}

void PreviewSession::start() {
  transport.start(Demo::showLength, showBoundaries());
  int64_t frequency = 0;
  queryCounterFrequency(&frequency);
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

void PreviewSession::drawShowFrame() {
  float t = (float)transport.time;
  if (jumped) {
    renderer.replayTo(t);
    if (!transport.paused) sound.playFrom(transport.time);
    jumped = false;
    lastTicks = counterNow();  // the replay's time is not show time
  }
  renderer.draw(t);
}

void PreviewSession::updateReadout() {
  char frame[64];
  std::snprintf(frame, sizeof frame, "frame %.1f ms", frameMilliseconds);
  std::vector<std::string> lines = {formatShowTime(transport.time), sectionText(transport.time), frame,
                                    transportText(transport)};
  if (!problem.empty()) lines.push_back(problem);
  readout.set(lines, renderer.width - 16);
}

void PreviewSession::step() {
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
  readout.release();
  renderer.close();
}
