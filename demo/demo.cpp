// The sequencer: the show's schedule, the loading sequence and the frame.
#include "demo/demo.h"

#include <GL/glew.h>

#include "app/screen.h"
#include "audio/sound.h"
#include "platform/events.h"

Demo::~Demo() {
  for (uint32_t i = 0; i < entryCount; ++i) {
    delete entries[i].scene;
    entries[i].scene = nullptr;
  }
  entryCount = 0;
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

int Demo::init() {
  addEffect(new BlackScreen, 0.0f, 77.52f, FadeFromBlack, 3.0f, FadeToWhite, 0.3f);
  addEffect(new BlackScreen, 77.52f, 110.7f, FadeFromWhite, 0.3f, MixOut, 4.0f);
  addEffect(new BlackScreen, 106.7f, 156.0f, MixIn, 4.0f, WipeOut, 2.0f);
  addEffect(new BlackScreen, 154.0f, 232.0f, WipeIn, 2.0f, FadeToBlack, 1.0f);
  addEffect(new BlackScreen, 232.0f, 244.0f, TransitionNone, 0.0f, TransitionNone, 0.0f);

  for (uint32_t i = 0; i < entryCount; ++i) {
    if (entries[i].scene->init() != 0) return 1;
  }
  clock.restart();
  sound.play();
  return 0;
}

void Demo::renderEntries(float t) {
  for (uint32_t i = 0; i < entryCount; ++i) {
    const TimelineEntry& entry = entries[i];
    if (entryActive(entry, t)) entry.scene->render(t - entry.start);
  }
}

void Demo::frame() {
  sound.update();
  time = clock.read();
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  renderEntries(time);
  screen.swapBuffers();
  ++frameCount;
  if (time > showLength) postQuitEvent(0);
}
