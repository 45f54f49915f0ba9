// verivurid-render: renders the show from the data.zip in the current folder
// to PNG files at chosen show times, or measures frame times per section.
//
//   verivurid-render --size 1280x720 --out frames --time 31.5 --time 108.7
//   verivurid-render --size 1280x720 --out frames --from 150 --to 158 --fps 10
//   verivurid-render --size 1280x720 --bench [--frames 40] [--black-scenes]
//
// PNG names carry the show time in milliseconds, zero-padded, so they sort in
// time order ("frame_0108700.png"). The benchmark prints, per timeline section,
// the median and 95th-percentile frame time (draw, flash, swap and finish, no
// vertical sync), beside the same frames with black stand-ins for the scenes
// (the compositing alone), and a clear-and-swap frame of the same size.
// --black-scenes loads black stand-ins only.
//
// A range (--from, --to, --fps) draws every frame of it in order. The intro's
// camera cuts draw from the show's generator as frames render, so the camera
// of a frame depends on the frames drawn before it in the same run: a range
// gives the same frames on every run, and a --time frame shows the camera the
// frames before it in the list left (the first from the show's first eye).
#include <GL/glew.h>
#include <SDL.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/log.h"
#include "resources/loader.h"
#include "tools/render/offline_renderer.h"
#include "tools/render/show_sections.h"

namespace {
struct Options {
  int width = 1024, height = 768;
  std::string out = ".";
  std::vector<double> times;
  double from = -1, to = -1, fps = 0;
  bool bench = false;
  int frames = 40;
  bool blackScenes = false;
  bool profile = false;  // count instructions of the frames only (under callgrind)
  bool log = false;      // write Core.log in the current folder, as the show does when asked
};

int usage() {
  std::fprintf(stderr,
               "usage: verivurid-render --size WxH [--out DIR] (--time T ... | --from A --to B --fps N)\n"
               "       verivurid-render --size WxH --bench [--frames N] [--black-scenes]\n"
               "       --log writes Core.log in the current folder\n");
  return 2;
}

bool parseNumber(const char* text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  return end != text && *end == 0;
}

int parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    double v = 0;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o->width, &o->height) != 2 || o->width < 16 || o->height < 16 ||
          o->width > 8192 || o->height > 8192)
        return usage();
    } else if (a == "--out" && hasValue) {
      o->out = argv[++i];
    } else if (a == "--time" && hasValue && parseNumber(argv[++i], &v)) {
      o->times.push_back(v);
    } else if (a == "--from" && hasValue && parseNumber(argv[++i], &v)) {
      o->from = v;
    } else if (a == "--to" && hasValue && parseNumber(argv[++i], &v)) {
      o->to = v;
    } else if (a == "--fps" && hasValue && parseNumber(argv[++i], &v)) {
      o->fps = v;
    } else if (a == "--frames" && hasValue && parseNumber(argv[++i], &v) && v >= 1 && v <= 100000) {
      o->frames = (int)v;
    } else if (a == "--bench") {
      o->bench = true;
    } else if (a == "--black-scenes") {
      o->blackScenes = true;
    } else if (a == "--log") {
      o->log = true;
    } else if (a == "--profile") {
      o->profile = true;
    } else {
      return usage();
    }
  }
  if (o->fps > 0 || o->from >= 0 || o->to >= 0) {
    if (!(o->fps > 0 && o->fps <= 1000 && o->from >= 0 && o->to >= o->from)) return usage();
    for (long n = 0;; ++n) {
      double t = o->from + n / o->fps;
      if (t > o->to + 1e-9 || n > 1000000) break;
      o->times.push_back(t);
    }
  }
  if (!o->bench && o->times.empty()) return usage();
  std::sort(o->times.begin(), o->times.end());
  return 0;
}

Effect* blackScene(int) { return new BlackScreen; }

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  size_t index = (size_t)(p * (values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One frame at t, swapped and finished; its wall time in milliseconds.
double timeFrame(OfflineRenderer& renderer, float t) {
  renderer.spectrumAt(t);  // the analysis is the tool's, not the show's: keep it out of the timing
  auto start = std::chrono::steady_clock::now();
  renderer.draw(t);
  renderer.swap();
  glFinish();
  return millisecondsSince(start);
}

// With the show's scenes, every frame is drawn twice, once as it is and once
// with black stand-ins in place of the scenes, alternately, so both columns
// see the same machine load; the difference is what the scenes cost.
int runBenchmark(OfflineRenderer& renderer, const Options& o) {
  const bool compare = !o.blackScenes;
  std::printf("size %dx%d, %d frames per section%s\n", o.width, o.height, o.frames,
              o.blackScenes ? ", black scenes" : "");
  if (compare)
    std::printf("%-34s %10s %10s %10s %10s\n", "section", "median ms", "p95 ms", "black med", "black p95");
  else
    std::printf("%-34s %10s %10s\n", "section", "median ms", "p95 ms");
  for (int warm = 0; warm < 5; ++warm) {
    renderer.draw(1.0f);
    renderer.swap();
  }
  glFinish();
  BlackScreen black;
  std::vector<Effect*> scenes;
  for (uint32_t i = 0; i < demo.entryCount; ++i) scenes.push_back(demo.entries[i].scene);
  std::vector<double> times, blackTimes;
  for (const ShowSection& section : showSections) {
    times.clear();
    blackTimes.clear();
    for (int n = 0; n < o.frames; ++n) {
      float t = section.start + (section.end - section.start) * (n + 0.5f) / o.frames;
      times.push_back(timeFrame(renderer, t));
      if (!compare) continue;
      for (uint32_t i = 0; i < demo.entryCount; ++i) demo.entries[i].scene = &black;
      blackTimes.push_back(timeFrame(renderer, t));
      for (uint32_t i = 0; i < demo.entryCount; ++i) demo.entries[i].scene = scenes[i];
    }
    std::printf("%-34s %10.2f %10.2f", section.name, percentile(times, 0.5), percentile(times, 0.95));
    if (compare) std::printf(" %10.2f %10.2f", percentile(blackTimes, 0.5), percentile(blackTimes, 0.95));
    std::printf("\n");
  }
  times.clear();
  for (int n = 0; n < o.frames; ++n) {
    auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer.swap();
    glFinish();
    times.push_back(millisecondsSince(start));
  }
  std::printf("%-34s %10.2f %10.2f\n", "clear and swap only", percentile(times, 0.5), percentile(times, 0.95));
  return 0;
}

// Under callgrind (--collect-atstart=no): only the drawing of the frames is
// counted; the caller divides by the number of frames. The first listed frame
// is drawn once uncounted before, so the programs the driver compiles at
// their first draw stay out of the count.
int runProfile(OfflineRenderer& renderer, const Options& o) {
  renderer.draw((float)o.times.front());
  renderer.swap();
  for (double t : o.times) {
    const float* s = renderer.spectrumAt((float)t);
    demo.spectrum = const_cast<float*>(s);
    demo.time = (float)t;
    CALLGRIND_TOGGLE_COLLECT;
    demo.composeFrame();
    demo.drawBeatFlash();
    CALLGRIND_TOGGLE_COLLECT;
    renderer.swap();
  }
  glFinish();
  std::printf("profiled %zu frames\n", o.times.size());
  return 0;
}

int renderFrames(OfflineRenderer& renderer, const Options& o) {
  std::vector<unsigned char> rgba;
  for (double t : o.times) {
    renderer.render((float)t, &rgba);
    renderer.swap();
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%07ld.png", std::lround(t * 1000.0));
    std::string path = o.out + name;
    if (writePng(path, o.width, o.height, rgba) != 0) {
      std::fprintf(stderr, "verivurid-render: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int bad = parse(argc, argv, &options)) return bad;
  if (!loader.opened) return 1;  // the Loader has said why
  if (options.log) coreLog.createLogFile();
  OfflineRenderer renderer;
  if (renderer.open(options.width, options.height) != 0) return 1;
  if (renderer.load(options.blackScenes ? blackScene : nullptr) != 0) return 1;
  int result = options.bench ? runBenchmark(renderer, options)
               : options.profile ? runProfile(renderer, options)
                                 : renderFrames(renderer, options);
  renderer.close();
  return result;
}
