// whole-show-pops: draws the whole show at 60 frames a second, as a capture
// holds it, at 160x90, and lists every frame that pops out of its neighbours
// (tests/compositing/frame_pops.h). Exit status 1 when one does. It takes
// some minutes under llvmpipe, so the suite checks the frames around the
// schedule's boundaries instead and this runs by hand:
//
//   cd build/bin && xvfb-run -a ./whole-show-pops
#include <cstdio>
#include <string>

#include "demo/demo.h"
#include "resources/loader.h"
#include "tests/compositing/frame_pops.h"
#include "tools/render/offline_renderer.h"

int main() {
  if (loader.open("data.zip") != 0) return 1;
  OfflineRenderer renderer;
  if (renderer.open(160, 90) != 0 || renderer.load() != 0) return 1;
  renderer.fps = 60;
  Frame before, frame, after;
  renderer.render(renderer.clockFrameTime(0), &before);
  renderer.render(renderer.clockFrameTime(1), &frame);
  std::string why;
  int pops = 0;
  int64_t k = 2;
  for (; renderer.clockFrameTime(k) <= Demo::showLength; ++k) {
    renderer.render(renderer.clockFrameTime(k), &after);
    if (popsOut(before, frame, after, &why)) {
      ++pops;
      std::printf("the frame at %.4f s %s\n", renderer.clockFrameTime(k - 1), why.c_str());
    }
    before.swap(frame);
    frame.swap(after);
  }
  std::printf("%lld frames, %d popping out\n", (long long)k, pops);
  renderer.close();
  return pops == 0 ? 0 : 1;
}
