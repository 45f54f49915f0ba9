// render-frames [--size WxH] OUT_DIR (T... | --sections): the offline
// renderer's frames (160x90 unless sized) from the data.zip in the current
// folder, written as verivurid-render writes them (each the frame of a run
// from the start on the 60 fps clock, replayed, reacting to the soundtrack),
// without the render tool's video and contact-sheet code. --sections draws
// two frames in every section of the show (the rows alone, each cross-fade
// and wipe, the closing picture), at its thirds, each at a whole millisecond
// so the file name gives its time exactly; each path written goes to stdout.
//
// Two users: valgrind's memcheck of a render (scripts/valgrind-render.sh),
// since one of FFmpeg's libraries that the render tool links (Highway, through
// the JPEG XL codec) runs RDTSCP while it loads, which valgrind cannot decode
// on a processor that does not offer it; and the Windows frames test, which
// compares this program's frames under Wine with the Linux render tool's.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "demo/show_schedule.h"
#include "resources/loader.h"
#include "tools/render/offline_renderer.h"

int main(int argc, char** argv) {
  int width = 160, height = 90;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
    if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 4096 ||
        height > 4096) {
      std::fprintf(stderr, "render-frames: bad size %s\n", argv[2]);
      return 2;
    }
    first = 3;
  }
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: render-frames [--size WxH] OUT_DIR (T... | --sections)\n");
    return 2;
  }
  const std::string out = argv[first];
  std::vector<float> times;
  if (std::strcmp(argv[first + 1], "--sections") == 0) {
    for (const ShowSection& section : showSections(Demo::showLength))
      for (int third = 1; third <= 2; ++third) {
        double t = section.start + (section.end - section.start) * third / 3.0;
        times.push_back((float)(std::lround(t * 1000.0) / 1000.0));
      }
  } else {
    for (int i = first + 1; i < argc; ++i) times.push_back(std::strtof(argv[i], nullptr));
  }
  if (loader.open("data.zip") != 0) return 1;
  OfflineRenderer renderer;
  if (renderer.open(width, height) != 0 || renderer.load() != 0) return 1;
  std::vector<unsigned char> rgba;
  int result = 0;
  for (size_t i = 0; i < times.size() && result == 0; ++i) {
    const float t = times[i];
    renderer.replayTo(t);
    renderer.render(t, &rgba);
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%07ld.png", std::lround(t * 1000.0));
    result = writePng(out + name, renderer.width, renderer.height, rgba);
    if (result == 0) std::printf("%s%s\n", out.c_str(), name);
  }
  renderer.close();
  return result;
}
