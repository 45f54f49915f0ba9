// Not a test: how fast scene archives load, per kind and era
// (docs/scene-archives.md). A scene of the size an exporter writes for a
// demo part: 200 objects with surfaces, motion and dissolve keys, and
// geometry arrays of 600,000 floats and 300,000 indices in all.
#include <benchmark/benchmark.h>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include <sstream>

#include "resources/scenemodel/scene_loading.h"
#include "tests/scenemodel/legacy_archive_writer.h"
#include "tests/scenemodel/scene_sample.h"

namespace {

Tovrane makeLargeScene() {
  Tovrane t;
  t.info.tool = "Glimmerwerk Exporter 2.1";
  for (uint32_t i = 0; i < 200; ++i) {
    Object o;
    o.type = ObjectType(1);
    o.pointsID = o.normalsID = o.uvsID = o.polygonsID = i;
    for (uint32_t s = 0; s < 4; ++s) o.surface.push_back(Surface{s, 100, s * 100, 0, 300});
    for (int c = 0; c < 9; ++c) {
      Envelope e;
      for (int k = 0; k < 20; ++k) {
        Key key;
        key.value = float(k) * 0.5f;
        key.time = float(k) / 30.0f;
        e.key.push_back(key);
      }
      o.motion.channel.push_back(e);
    }
    t.object.push_back(o);
    Points p;
    p.data.assign(1500, 0.25f * float(i));
    t.libGeometry.points.push_back(p);
    Normals n;
    n.data.assign(1500, -0.5f);
    t.libGeometry.normals.push_back(n);
    Polygons q;
    q.data.assign(1500, int32_t(i));
    t.libGeometry.polygons.push_back(q);
  }
  for (uint32_t i = 0; i < 20; ++i) {
    t.libMaterial.material.push_back(Material());
    t.libTexture.textures.push_back(Texture{i, "textures/plate_" + std::to_string(i) + ".png"});
  }
  return t;
}

const Tovrane& largeScene() {
  static const Tovrane scene = makeLargeScene();
  return scene;
}

void loadLoop(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    std::istringstream in(bytes);
    std::unique_ptr<Tovrane> scene;
    std::string error;
    if (loadScene(in, scene, error) != 0) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(scene.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.counters["archive_bytes"] = double(bytes.size());
}

void BM_LoadBinaryNative(benchmark::State& state) {
  loadLoop(state, saveWithBoost<boost::archive::binary_oarchive>(largeScene()));
}
void BM_LoadBinary32BitVersion4(benchmark::State& state) {
  loadLoop(state, writeLegacyArchive(largeScene(), LegacyForm::Binary, 4).bytes);
}
// Boost 1.35 built with GCC: read first in the Visual C++ layout, which fails,
// then again in its own.
void BM_LoadBinary32BitVersion4Gcc(benchmark::State& state) {
  loadLoop(state,
           writeLegacyArchive(largeScene(), LegacyForm::Binary, 4, PlainClassVectors::WithItemVersion).bytes);
}
void BM_LoadXmlNative(benchmark::State& state) {
  loadLoop(state, saveWithBoost<boost::archive::xml_oarchive>(largeScene()));
}
void BM_LoadXmlVersion4(benchmark::State& state) {
  loadLoop(state, writeLegacyArchive(largeScene(), LegacyForm::Xml, 4).bytes);
}

BENCHMARK(BM_LoadBinaryNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary32BitVersion4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary32BitVersion4Gcc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXmlNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadXmlVersion4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
