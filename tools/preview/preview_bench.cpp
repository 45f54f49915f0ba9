// See preview_bench.h. The frames of the two playing columns are drawn
// alternately at the same show times, so both see the same machine load;
// their difference is the preview's own share.
#include "tools/preview/preview_bench.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/preview/preview_session.h"
#include "demo/show_schedule.h"

namespace {
double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t index = (size_t)(p * (values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void printRow(const char* name, const std::vector<double>& times) {
  std::printf("%-44s %10.2f %10.2f\n", name, percentile(times, 0.5), percentile(times, 0.95));
}

// The show's frame: the spectrum, the composition, the flash, the swap.
double showFrame(PreviewSession& session, float t) {
  auto start = std::chrono::steady_clock::now();
  session.renderer.draw(t);
  session.renderer.swap();
  glFinish();
  return millisecondsSince(start);
}

// The preview's playing frame: the same, and the readout laid over it.
double previewFrame(PreviewSession& session, float t) {
  auto start = std::chrono::steady_clock::now();
  session.transport.time = t;
  session.renderer.draw(t);
  session.updateReadout();
  session.readout.draw(session.renderer.width, session.renderer.height);
  session.renderer.swap();
  glFinish();
  return millisecondsSince(start);
}
}  // namespace

int runPreviewBenchmark(PreviewSession& session, int repeats) {
  std::printf("size %dx%d, %d repeats\n", session.renderer.width, session.renderer.height, repeats);
  std::printf("%-44s %10s %10s\n", "", "median ms", "p95 ms");
  for (int warm = 0; warm < 5; ++warm) showFrame(session, 1.0f);

  // Reloading: the compositing's last pass (one record) and the environment
  // cube that four scenes load (four records), each compiled and linked
  // again, then the next frame drawn with it.
  const char* const effects[] = {"shaders/bloom-final.cgfx", "shaders/cube_env.cgfx"};
  // The first frame drawn with the new programs is timed apart: the driver
  // finishes its own compilation there.
  for (const char* effect : effects) {
    std::vector<double> reloads, firstFrames, frames;
    for (int n = 0; n < repeats; ++n) {
      auto start = std::chrono::steady_clock::now();
      if (session.reloadEffect(effect) != 0) return 1;
      reloads.push_back(millisecondsSince(start));
      firstFrames.push_back(showFrame(session, 120.0f));
      frames.push_back(showFrame(session, 120.0f));
    }
    char name[96];
    std::snprintf(name, sizeof name, "reload %s", effect);
    printRow(name, reloads);
    printRow("  the first frame after it", firstFrames);
    printRow("  the frame after that", frames);
    double cost = percentile(reloads, 0.5) + percentile(firstFrames, 0.5) - percentile(frames, 0.5);
    std::printf("%-44s %10.2f\n", "  reload with the driver's share, medians", cost);
  }

  // Pictures and meshes: the item read and decoded again and filled into
  // every object made from it (the glyph atlas's three texture objects, the
  // sky's cube map, the end logo's mesh), then the next frame.
  const char* const items[] = {"textures/font.png", "textures/orange_sky.dds", "objects/end-quib_logo-final.mmf"};
  for (const char* item : items) {
    std::vector<double> reloads, frames;
    bool mesh = std::string(item).rfind("objects/", 0) == 0;
    for (int n = 0; n < repeats; ++n) {
      auto start = std::chrono::steady_clock::now();
      if ((mesh ? session.reloadMeshItem(item) : session.reloadPicture(item)) != 0) return 1;
      glFinish();
      reloads.push_back(millisecondsSince(start));
      frames.push_back(showFrame(session, 200.0f));
    }
    char name[96];
    std::snprintf(name, sizeof name, "reload %s", item);
    printRow(name, reloads);
    printRow("  the frame after it", frames);
  }

  // The jumps of the show time as the preview makes them, each from a state
  // off the replay's clock (a frame played on the wall clock just before,
  // finished before the timing starts), to the frame drawn: a seek to a time
  // in each section (and to 245.9 s, the show's end), a frame step while
  // paused, a redraw while paused. The replay that rebuilds the scenes'
  // state is timed alone as well: under load the frame's drawing hides it.
  struct Jump {
    std::vector<double> replay, whole;
  } seeks, seekEnd, frameSteps, pausedRedraws;
  session.start();  // the transport over the show's length and boundaries; no music in the benchmark
  session.transport.paused = true;
  auto offTheClock = [&](float t) {
    session.transport.time = t;
    session.renderer.draw(t + 0.0137f);
    glFinish();
  };
  // kind: 0 seek to t, 1 frame step, 2 redraw at the paused time.
  auto jump = [&](Jump& into, int kind, double t) {
    auto start = std::chrono::steady_clock::now();
    if (kind == 0) session.seek(t);
    if (kind == 1) session.press(KeyStepForward, false);
    if (kind == 2) session.jumped = true;  // as a paused turn does when the frame must be drawn again
    session.catchUp();
    into.replay.push_back(millisecondsSince(start));
    session.drawShowFrame();
    session.renderer.swap();
    glFinish();
    into.whole.push_back(millisecondsSince(start));
  };
  for (int n = 0; n < repeats; ++n) {
    for (const ShowSection& section : showSections(Demo::showLength)) {
      const float t = (section.start + section.end) * 0.5f;
      offTheClock(t - 20.0f > 0 ? t - 20.0f : t + 20.0f);
      jump(seeks, 0, t);
      offTheClock(t);
      jump(frameSteps, 1, 0);
      offTheClock(t);
      jump(pausedRedraws, 2, 0);
    }
    offTheClock(100.0f);
    jump(seekEnd, 0, 245.9);
  }
  const struct {
    const char* name;
    const Jump& jump;
  } jumps[] = {{"seek, mid-section", seeks},
               {"seek to 245.9 s", seekEnd},
               {"frame step while paused", frameSteps},
               {"redraw while paused", pausedRedraws}};
  for (const auto& row : jumps) {
    printRow(row.name, row.jump.whole);
    printRow("  its replay alone", row.jump.replay);
  }

  // Playing: the frames of every section, with and without the readout.
  std::vector<double> show, preview;
  for (int n = 0; n < repeats; ++n) {
    for (const ShowSection& section : showSections(Demo::showLength)) {
      float t = section.start + (section.end - section.start) * (n + 0.5f) / repeats;
      show.push_back(showFrame(session, t));
      preview.push_back(previewFrame(session, t));
    }
  }
  printRow("show frame (draw, flash, swap)", show);
  printRow("preview frame (the same and the readout)", preview);
  double extra = 100.0 * (percentile(preview, 0.5) / percentile(show, 0.5) - 1.0);
  std::printf("%-44s %9.1f %%\n", "preview over show, medians", extra);
  return 0;
}
