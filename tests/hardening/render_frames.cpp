// render-frames OUT_DIR T...: the offline renderer's frames at 160x90 from the
// data.zip in the current folder, written as verivurid-render writes them
// (each the frame of a run from the start, replayed), without the render
// tool's video and contact-sheet code. That code links FFmpeg's libraries,
// and one of theirs (Highway, through the JPEG XL codec) runs RDTSCP while it
// loads, which valgrind cannot decode on a processor that does not offer it;
// valgrind's memcheck of a render (scripts/valgrind-render.sh) runs this.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/loader.h"
#include "tools/render/offline_renderer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: render-frames OUT_DIR T...\n");
    return 2;
  }
  if (loader.open("data.zip") != 0) return 1;
  OfflineRenderer renderer;
  if (renderer.open(160, 90) != 0 || renderer.load() != 0) return 1;
  std::vector<unsigned char> rgba;
  int result = 0;
  for (int i = 2; i < argc && result == 0; ++i) {
    const float t = std::strtof(argv[i], nullptr);
    renderer.replayTo(t);
    renderer.render(t, &rgba);
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%07ld.png", std::lround(t * 1000.0));
    result = writePng(std::string(argv[1]) + name, renderer.width, renderer.height, rgba);
  }
  renderer.close();
  return result;
}
