// soundtrack-bench: how long the asset build spends on the music, by stage:
// composing the score, rendering and mixing it, encoding it as Vorbis.
// Figures go to docs/soundtrack.md.
#include <benchmark/benchmark.h>

#include "tools/assetgen/music/score.h"
#include "tools/assetgen/music/vorbis_writer.h"

static void composeScore(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(music::composeSoundtrack());
}
BENCHMARK(composeScore)->Unit(benchmark::kMillisecond);

static void renderAndMix(benchmark::State& state) {
  music::Score score = music::composeSoundtrack();
  std::vector<float> pcm;
  for (auto _ : state) music::renderScore(score, &pcm);
}
BENCHMARK(renderAndMix)->Unit(benchmark::kSecond)->Iterations(2);

static void encodeQuality6(benchmark::State& state) {
  music::Score score = music::composeSoundtrack();
  std::vector<float> pcm;
  music::renderScore(score, &pcm);
  for (auto _ : state) {
    std::vector<unsigned char> ogg;
    music::encodeVorbis(pcm, 44100, 0.6f, &ogg);
    state.counters["bytes"] = (double)ogg.size();
  }
}
BENCHMARK(encodeQuality6)->Unit(benchmark::kSecond)->Iterations(2);

BENCHMARK_MAIN();
