// libFuzzer target: the archive reader over any bytes as an archive file.
// Opening walks the end record; every name the bytes seem to carry in a
// directory record is looked up (the directory walk) and extracted whole and in
// short pieces, stored or deflated as the record says.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "resources/zip_reader.h"

namespace {
int memoryFile = -1;
char memoryFilePath[64];

bool writeInput(const uint8_t* data, size_t size) {
  if (memoryFile < 0) {
    memoryFile = memfd_create("zip-fuzz", 0);
    if (memoryFile < 0) return false;
    std::snprintf(memoryFilePath, sizeof memoryFilePath, "/proc/self/fd/%d", memoryFile);
  }
  if (ftruncate(memoryFile, 0) != 0) return false;
  return pwrite(memoryFile, data, size, 0) == (ssize_t)size;
}

// Names from whatever looks like a central directory record, at most a few.
std::vector<std::vector<char>> candidateNames(const uint8_t* data, size_t size) {
  std::vector<std::vector<char>> names;
  for (size_t i = 0; i + 46 <= size && names.size() < 6; ++i) {
    if (std::memcmp(data + i, "PK\x01\x02", 4) != 0) continue;
    size_t length = data[i + 28] | (data[i + 29] << 8);
    if (length == 0 || length > 255 || i + 46 + length > size) continue;
    names.emplace_back(data + i + 46, data + i + 46 + length);
  }
  return names;
}

void extract(ArchiveHandle* archive, const ArchiveItem& item) {
  static std::vector<unsigned char> whole;
  if (item.uncompressedSize <= (1u << 20)) {
    whole.resize(item.uncompressedSize + 1);
    extractItem(archive, whole.data(), item.uncompressedSize);
  }
  // Again, in pieces: the buffer is short, so the reader keeps its place.
  ArchiveItem again = item;
  if (findItem(archive, &again, false) != ArchiveOk) return;
  unsigned char piece[1000];
  for (int calls = 0; calls < 64; ++calls)
    if (extractItem(archive, piece, sizeof piece) != ArchiveMoreData) break;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!writeInput(data, size)) return 0;
  ArchiveHandle* archive = nullptr;
  if (openArchive(memoryFilePath, nullptr, &archive) != ArchiveOk) return 0;
  ArchiveItem missing;
  std::strcpy(missing.name, "no/such/item.bin");
  findItem(archive, &missing, true);
  for (const std::vector<char>& name : candidateNames(data, size)) {
    ArchiveItem item;
    std::memcpy(item.name, name.data(), name.size());
    item.name[name.size()] = 0;
    if (findItem(archive, &item, true) == ArchiveOk) extract(archive, item);
  }
  closeArchive(archive);
  return 0;
}
