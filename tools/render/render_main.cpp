// verivurid-render: renders the show from the data.zip beside it (or the one
// in the current folder, or the installed one) to PNG files at chosen show times, to a video file,
// or to a contact sheet, or measures frame times per section.
//
//   verivurid-render --size 1280x720 --out frames --time 31.5 --time 108.7
//   verivurid-render --size 1280x720 --out frames --from 150 --to 158 --fps 10
//   verivurid-render --size 1280x720 --bench [--frames 40] [--black-scenes]
//   verivurid-render --capture show.mp4 [--size 1920x1080] [--fps 60] [--from A] [--to B]
//   verivurid-render --contact-sheet sheet.png [--frames 30]
//
// PNG names carry the show time in milliseconds, zero-padded, so they sort in
// time order ("frame_0108700.png"). The benchmark prints, per timeline section,
// the median and 95th-percentile frame time (draw, flash, swap and finish, no
// vertical sync), beside the same frames with black stand-ins for the scenes
// (the compositing alone), and a clear-and-swap frame of the same size.
// --black-scenes loads black stand-ins only.
//
// Scenes carry state from frame to frame (camera cuts drawn from the show's
// generator on the beat, the greetings' rings, the torus's arc). Every frame
// written is the frame that a run from the show's start on a fixed clock of
// --fps frames a second (60 unless given) draws at that time: the frames
// before it are replayed without drawing. A range (--from, --to, --fps) is
// replayed up to its first frame and then drawn frame by frame.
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

#include "app/gl_context.h"
#include "app/log.h"
#include "platform/standard_options.h"
#include "resources/data_location.h"
#include "resources/loader.h"
#include "tools/render/capture.h"
#include "tools/render/contact_sheet.h"
#include "tools/render/offline_renderer.h"
#include "demo/show_schedule.h"

namespace {
struct Options {
  int width = 1024, height = 768;
  std::string out = ".";
  std::vector<double> times;
  double from = -1, to = -1, fps = 0;
  bool range = false;  // the times are one range's frames, drawn as one run
  bool bench = false;
  int frames = 40;
  bool blackScenes = false;
  bool profile = false;  // count instructions of the frames only (under callgrind)
  bool log = false;      // write Core.log in the current folder, as the show does when asked
  bool sizeGiven = false, framesGiven = false;
  std::string capture;       // video file to write
  std::string contactSheet;  // PNG to write
};

const ProgramDescription renderTool = {
    "verivurid-render",
    "--size WxH [--out DIR] (--time T ... [--fps N] | --from A --to B --fps N)\n"
    "--size WxH --bench [--frames N] [--black-scenes]\n"
    "--capture FILE.mp4|FILE.mkv [--size WxH] [--fps N] [--from A] [--to B]\n"
    "--contact-sheet FILE.png [--size WxH] [--frames N]\n",
    "Renders the show on a fixed clock from the data.zip beside the program (or\n"
    "the one in the current folder, or the installed one), with each frame\n"
    "reacting to the soundtrack at its show time.\n"
    "\n"
    "Options:\n"
    "  --size WxH             frame size (default 1024x768; capture 1920x1080,\n"
    "                         contact sheet 1280x720)\n"
    "  --out DIR              where PNG frames go, named frame_<milliseconds>.png\n"
    "  --time T               render show time T seconds (may be repeated)\n"
    "  --from A --to B        show times A to B: frames at --fps; for a capture the\n"
    "                         part of the show (default the whole show, 0 to 246)\n"
    "  --fps N                frames per second (capture default 60); with --time,\n"
    "                         the clock of the run each frame is taken from (60)\n"
    "  --capture FILE         write a video: H.264 with AAC audio in .mp4, or with\n"
    "                         the Vorbis soundtrack copied as it is in .mkv; Ctrl-C\n"
    "                         stops it and keeps what was done\n"
    "  --contact-sheet FILE   write a PNG of N frames spread evenly over the show,\n"
    "                         labelled with show time and section (default N 30)\n"
    "  --bench                time the frames of each section of the show\n"
    "  --frames N             frames per section (--bench), or on the sheet\n"
    "  --black-scenes         --bench with every scene replaced by a black screen\n"
    "  --log                  write Core.log in the current folder\n"
    "  --gles                 draw through OpenGL ES 3.0 (as in a web browser)\n"
    "                         instead of desktop OpenGL; with any of the above\n"};

int usage(const char* argument = nullptr) { return reportWrongUsage(renderTool, argument); }

bool parseNumber(const char* text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  return end != text && *end == 0;
}

// A capture or a contact sheet: their own defaults, and no PNG frames or
// benchmark beside them.
int checkVideoOptions(Options* o) {
  if ((!o->capture.empty() && !o->contactSheet.empty()) || o->bench || o->profile || !o->times.empty())
    return usage();
  if (!o->capture.empty()) {
    if (!o->sizeGiven) o->width = 1920, o->height = 1080;
    if (o->fps <= 0) o->fps = 60;
    if (o->from < 0) o->from = 0;
    if (o->to < 0) o->to = Demo::showLength;
    if (o->fps > 1000 || o->to <= o->from) return usage();
    if (o->width % 2 || o->height % 2) {
      std::fprintf(stderr, "verivurid-render: a capture's width and height must be even (4:2:0 video)\n");
      return 2;
    }
    return 0;
  }
  if (!o->sizeGiven) o->width = 1280, o->height = 720;
  if (!o->framesGiven) o->frames = 30;
  if (o->frames > 1000 || o->fps > 0 || o->from >= 0 || o->to >= 0) return usage();
  return 0;
}

int parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    double v = 0;
    if (a == "--size" && hasValue) {
      o->sizeGiven = true;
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
      o->framesGiven = true;
    } else if (a == "--capture" && hasValue) {
      o->capture = argv[++i];
    } else if (a == "--contact-sheet" && hasValue) {
      o->contactSheet = argv[++i];
    } else if (a == "--bench") {
      o->bench = true;
    } else if (a == "--black-scenes") {
      o->blackScenes = true;
    } else if (a == "--log") {
      o->log = true;
    } else if (a == "--gles") {
      glesRequested = true;
    } else if (a == "--profile") {
      o->profile = true;
    } else {
      return usage(argv[i]);
    }
  }
  if (!o->capture.empty() || !o->contactSheet.empty()) return checkVideoOptions(o);
  if (o->fps > 1000) return usage();
  if (o->from >= 0 || o->to >= 0) {
    if (!(o->fps > 0 && o->from >= 0 && o->to >= o->from)) return usage();
    o->range = o->times.empty();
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

// Fills in what a capture request holds.
CaptureRequest captureRequest(const Options& o) {
  CaptureRequest request;
  request.path = o.capture;
  request.width = o.width;
  request.height = o.height;
  request.fps = o.fps;
  request.from = o.from;
  request.to = o.to;
  return request;
}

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

// A frame rendered alone near the end of the show: the replay of every frame
// before it on the 60 fps clock, from the state after loading, then the frame
// itself, swapped and finished.
void benchmarkReplay(OfflineRenderer& renderer, const Options& o) {
  const float t = 243.0f;
  std::vector<double> replays, frames;
  renderer.fps = 60;
  for (int n = 0; n < std::max(3, o.frames / 8); ++n) {
    renderer.forgetSnapshots();  // forces the replay from 0
    auto start = std::chrono::steady_clock::now();
    renderer.replayTo(t);
    replays.push_back(millisecondsSince(start));
    frames.push_back(timeFrame(renderer, t));
  }
  std::printf("%-34s %10.2f %10.2f\n", "replay of 0-243 s at 60 fps", percentile(replays, 0.5),
              percentile(replays, 0.95));
  std::printf("%-34s %10.2f %10.2f\n", "its frame, 243 s", percentile(frames, 0.5), percentile(frames, 0.95));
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
  for (const ShowSection& section : showSections(Demo::showLength)) {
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
  benchmarkReplay(renderer, o);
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
    demo.spectrum = s;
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

// Each frame is the one a run from the show's start on the fixed clock draws
// at its time: the frames before it are replayed first, or, in a range, only
// before its first frame, the rest following on.
int renderFrames(OfflineRenderer& renderer, const Options& o) {
  std::vector<unsigned char> rgba;
  if (o.fps > 0) renderer.fps = o.fps;
  for (double t : o.times) {
    if (!o.range || t == o.times.front()) renderer.replayTo((float)t);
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
  int answered = answerHelpOrVersion(argc, argv, renderTool);
  if (answered >= 0) return answered;
  Options options;
  if (int bad = parse(argc, argv, &options)) return bad;
  // A capture that cannot be written says so before the show loads.
  if (!options.capture.empty() && checkCapture(captureRequest(options)) != 0) return 1;
  if (loader.open(showArchivePath().c_str()) != 0) return 1;  // the Loader has said why
  if (options.log) coreLog.createLogFile();
  OfflineRenderer renderer;
  if (renderer.open(options.width, options.height) != 0) return 1;
  if (renderer.load(options.blackScenes ? blackScene : nullptr) != 0) return 1;
  int result = 0;
  if (!options.capture.empty()) {
    result = runCapture(renderer, captureRequest(options));
  } else if (!options.contactSheet.empty()) {
    ContactSheetRequest sheet;
    sheet.path = options.contactSheet;
    sheet.frames = options.frames;
    result = makeContactSheet(renderer, sheet);
  } else {
    result = options.bench     ? runBenchmark(renderer, options)
             : options.profile ? runProfile(renderer, options)
                               : renderFrames(renderer, options);
  }
  renderer.close();
  return result;
}
