// verivurid-preview: the show in a window, for the people who change it. It
// plays the show with its music from data.zip (found as the show finds it),
// with a transport on the keys (pause, seek, boundaries, frame steps, a loop)
// and a readout in the corner, and, with --assets, reloads the effects and
// pictures of an assets folder while it plays.
//
//   verivurid-preview [--size 1280x720] [--assets DIR]
//
// It is the offline renderer's code in a visible window on the wall clock: the
// same Demo, scenes and loaders, each frame reacting to the decoded soundtrack
// at its show time, and after every jump of the show time the render tool's
// replay rebuilds the scenes' frame-to-frame state first, so a frame shown
// after a seek is the frame a run from 0 draws there. The music plays through
// the show's Sound and follows every seek, pause and step.
#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/gl_context.h"
#include "app/screen.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "platform/counter.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/standard_options.h"
#include "resources/data_location.h"
#include "resources/loader.h"
#include "tools/preview/preview_bench.h"
#include "tools/preview/preview_session.h"

namespace {
struct Options {
  int width = 1280, height = 720;
  std::string assets;  // --assets DIR: loose files under DIR/data/ come before data.zip's
  bool bench = false;
  int repeats = 20;
};

const ProgramDescription previewTool = {
    "verivurid-preview",
    "[--size WxH] [--assets DIR] [--gles]\n"
    "[--size WxH] --bench [--frames N] [--gles]\n",
    "Plays the show from the data.zip beside the program (or the one in the\n"
    "current folder, or the installed one) in a window, with a transport and a readout of\n"
    "the show time, for changing the show. Keys: Space pause; Left/Right 1 s\n"
    "(Shift 10 s); Home to 0; Page Up/Down previous/next boundary of the\n"
    "schedule; comma/period one frame while paused; L loop A, B, clear; Esc quit.\n"
    "\n"
    "Options:\n"
    "  --size WxH      window size (default 1280x720)\n"
    "  --assets DIR    read an item from DIR/data/ where a loose file is there,\n"
    "                  in place of data.zip's copy, and reload it when it changes\n"
    "  --bench         time an effect's reload, a seek with its replay, and the\n"
    "                  preview's frame against the show's\n"
    "  --frames N      repeats of each --bench measurement (default 20)\n"
    "  --gles          draw through OpenGL ES 3.0 (as in a web browser) instead\n"
    "                  of desktop OpenGL\n"};

int parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &o->width, &o->height) != 2 || o->width < 16 || o->height < 16 ||
          o->width > 8192 || o->height > 8192)
        return reportWrongUsage(previewTool, nullptr);
    } else if (a == "--assets" && hasValue) {
      o->assets = argv[++i];
    } else if (a == "--bench") {
      o->bench = true;
    } else if (a == "--gles") {
      glesRequested = true;
    } else if (a == "--frames" && hasValue) {
      o->repeats = std::atoi(argv[++i]);
      if (o->repeats < 1 || o->repeats > 10000) return reportWrongUsage(previewTool, nullptr);
    } else {
      return reportWrongUsage(previewTool, argv[i]);
    }
  }
  return 0;
}

// After loading, a message of the show (a device that went away, a picture
// that no longer loads) is its stderr line and nothing else: the preview plays
// on. During loading the render tool's rule holds and a message ends it.
void keepPlayingOnMessage(const char*, const char*, MessageIcon) {}

TransportKey keyOf(SDL_Keycode key, bool* known) {
  *known = true;
  switch (key) {
    case SDLK_SPACE: return KeyPlayPause;
    case SDLK_LEFT: return KeyBack;
    case SDLK_RIGHT: return KeyForward;
    case SDLK_HOME: return KeyHome;
    case SDLK_PAGEUP: return KeyPrevBoundary;
    case SDLK_PAGEDOWN: return KeyNextBoundary;
    case SDLK_COMMA: return KeyStepBack;
    case SDLK_PERIOD: return KeyStepForward;
    case SDLK_l: return KeyLoop;
    default: *known = false; return KeyPlayPause;
  }
}

// Takes every event waiting; false once the preview is to end.
bool handleEvents(PreviewSession& session) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    int code = 0;
    // Esc or a close during loading comes back as the show's own quit event.
    if (event.type == SDL_QUIT || isQuitEvent(event, &code)) return false;
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN))
      session.redraw = true;
    if (event.type != SDL_KEYDOWN) continue;
    if (event.key.keysym.sym == SDLK_ESCAPE) return false;
    bool known = false;
    TransportKey key = keyOf(event.key.keysym.sym, &known);
    if (known) session.press(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  int answered = answerHelpOrVersion(argc, argv, previewTool);
  if (answered >= 0) return answered;
  Options options;
  if (int bad = parse(argc, argv, &options)) return bad;
  // Every reload the benchmark times compiles afresh, as after a real edit,
  // not from Mesa's cache of programs it has seen.
  if (options.bench) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  if (loader.open(showArchivePath().c_str()) != 0) return 1;  // the Loader has said why
  PreviewSession session;
  if (session.open(options.width, options.height, options.assets) != 0) return 1;
  setMessageBoxSink(keepPlayingOnMessage);
  if (options.bench) {
    session.showReadout = true;
    int result = runPreviewBenchmark(session, options.repeats);
    session.close();
    return result;
  }
  screen.outputType = OutputAutodetect;
  screen.soundDriver = -1;
  if (sound.init() != 0) std::fprintf(stderr, "verivurid-preview: the music stays silent (see above)\n");
  session.start();
  while (handleEvents(session)) session.step();
  if (sound.ready) sound.stop();
  session.close();
  return 0;
}
