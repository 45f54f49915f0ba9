// What loadTexture costs for each scene texture of data.zip: read from the
// archive, checked, decoded (libpng, libjpeg or our DDS reader), converted, uploaded and mipmapped by
// the driver (glFinish waits for it). The show loads each once, under the
// progress bar. Run under Xvfb from the folder that holds data.zip:
//   xvfb-run -a ./texture-bench
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "app/screen.h"
#include "resources/loader.h"
#include "resources/texture.h"
#include "tests/support/gl_test_context.h"

namespace {

const char* const kPaths[] = {"textures/green_dim.dds", "textures/sky_dim.dds",        "textures/orange_sky.dds",
                              "textures/sky.dds",       "textures/orange_sky_dim.dds", "textures/font.png",
                              "textures/text_01.png"};

void BM_LoadTexture(benchmark::State& state) {
  static GlTestContext gl;
  static bool ready = gl.create(64, 64) && loader.open("data.zip") == 0;
  if (!ready) {
    state.SkipWithError("no GL context or no data.zip here");
    return;
  }
  screen.anisotropy = 1.0f;
  const char* path = kPaths[state.range(0)];
  state.SetLabel(path);
  for (auto _ : state) {
    GLTexture texture;
    texture.path = path;
    if (loadTexture(loader, texture) != 0) {
      state.SkipWithError("loadTexture failed");
      return;
    }
    glFinish();
    glDeleteTextures(1, &texture.name);
  }
}
BENCHMARK(BM_LoadTexture)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
