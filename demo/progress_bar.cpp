// The loading bar. It exists only while Demo::init runs; each fade borrows the
// Demo's clock (restarting it), which Demo::init restarts once more just before
// the music starts, so the bar never shifts the show. It is drawn in the whole
// window, not the letterboxed viewport, and restores the viewport it found.
#include "demo/progress_bar.h"

#include <GL/glew.h>

#include "app/screen.h"
#include "app/timer.h"

static const float amberRed = 1.0f, amberGreen = 0.78039217f, amberBlue = 0.14901961f;  // (255, 199, 38)

int32_t progressFillFor(int32_t width, uint32_t count, int32_t steps) {
  if (count == 0) return 2;
  int32_t edge = (width / (int32_t)count) * steps;
  if (edge > width - 3) edge = width - 3;
  if (edge < 2) edge = 2;
  return edge;
}

void ProgressBar::drawBar() {
  glPushAttrib(GL_VIEWPORT_BIT);
  glViewport(0, 0, screen.width, screen.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, screen.width - 1, 0, screen.height - 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated((screen.width - width) / 2, (screen.height - height) / 2, -0.5);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glColor4f(amberRed, amberGreen, amberBlue, alpha);
  glBegin(GL_LINE_LOOP);
  glVertex2i(0, 0);
  glVertex2i(width - 1, 0);
  glVertex2i(width - 1, height - 1);
  glVertex2i(0, height - 1);
  glEnd();
  glBegin(GL_QUADS);
  glVertex2i(2, 2);
  glVertex2i(fill, 2);
  glVertex2i(fill, height - 3);
  glVertex2i(2, height - 3);
  glEnd();
  glPopAttrib();
}

void ProgressBar::draw() {
  drawBar();
  screen.swapBuffers();
}

void ProgressBar::fade(Timer& clock, int32_t direction, float duration) {
  clock.restart();
  // Without a high-resolution counter the clock never moves: draw the end
  // state once instead of waiting for ever.
  if (clock.secondsPerTick == 0.0) {
    alpha = direction == 2 ? 0.0f : 1.0f;
    draw();
    return;
  }
  double t0 = clock.read();
  double endTime = t0 + duration;
  for (;;) {
    double t = clock.read();
    alpha = (float)((t - t0) / duration);
    if (direction == 2) alpha = 1.0f - alpha;
    draw();
    if (t >= endTime) break;
  }
}

void ProgressBar::advance(uint32_t count) {
  if ((uint32_t)steps <= count) {
    ++steps;
    fill = progressFillFor(width, count, steps);
    draw();
  }
}
