// Not a test: how fast items come out of an archive (docs/performance.md).
// The show's own data.zip item by item through the Loader, as loading does it,
// and one large stored and one large deflated item through the reader, where
// the per-byte costs (copying, inflating, the CRC-32 check) show most.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/loader.h"
#include "tests/archive/zip_builder.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string dataZip = std::string(VV_BIN_DIR) + "/data.zip";

std::vector<std::string> itemNames(const std::string& path) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return names;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) names.push_back(zip_get_name(archive, (zip_uint64_t)i, 0));
  zip_close(archive);
  return names;
}

// Every item of data.zip: size, allocate, extract, as each asset loader does.
void BM_DataZipEveryItem(benchmark::State& state) {
  std::vector<std::string> names = itemNames(dataZip);
  Loader archive(nullptr);
  if (names.empty() || archive.open(dataZip.c_str()) != 0) {
    state.SkipWithError("data.zip is not built");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : names) {
      uint32_t size = archive.fileSize(name.c_str());
      std::vector<char> buffer(size + 1);
      char* data = buffer.data();
      if (size > 0 && archive.extractFile(name.c_str(), &data) != 0) state.SkipWithError(name.c_str());
      bytes += size;
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["items"] = (double)names.size();
}
BENCHMARK(BM_DataZipEveryItem)->Unit(benchmark::kMillisecond);

// One 8 MiB item, stored (range 0) or deflated (range 1), of mixed content:
// half noise, half text.
void BM_LargeItem(benchmark::State& state) {
  Bytes content(8u << 20);
  unsigned seed = 7;
  for (size_t i = 0; i < content.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    content[i] = i % 2048 < 1024 ? (unsigned char)(seed >> 16) : (unsigned char)("lorem ipsum "[i % 12]);
  }
  bool deflated = state.range(0) == 1;
  TempDir dir;
  std::string path = dir.file("large.zip");
  writeBinaryFile(path, buildZip({deflated ? deflatedEntry("item", content) : storedEntry("item", content)}));
  ArchiveHandle* handle = nullptr;
  if (openArchive(path.c_str(), nullptr, &handle) != ArchiveOk) {
    state.SkipWithError("cannot open the archive");
    return;
  }
  Bytes out(content.size());
  for (auto _ : state) {
    ArchiveItem item;
    std::snprintf(item.name, sizeof item.name, "item");
    if (findItem(handle, &item, true) != ArchiveOk ||
        extractItem(handle, out.data(), item.uncompressedSize) != ArchiveOk)
      state.SkipWithError("extraction failed");
    benchmark::DoNotOptimize(out.data());
  }
  closeArchive(handle);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)content.size());
  state.SetLabel(deflated ? "deflated" : "stored");
}
BENCHMARK(BM_LargeItem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
