// The Loader opens the archive once, before start-up, and keeps it open until
// the process ends. A missing, damaged or unsupported archive is reported once,
// here, with one message for all of them.
#include "resources/loader.h"

#include <cstring>

#include "app/log.h"
#include "platform/message_box.h"
#include "resources/load_failure.h"
#include "resources/data_location.h"

Loader::Loader() { open(showArchivePath().c_str()); }

Loader::Loader(const char* archiveName) {
  if (archiveName) open(archiveName);
}

int Loader::open(const char* archiveName) {
  if (archive) closeArchive(archive);
  archive = nullptr;
  opened = false;
  if (openArchive(archiveName, nullptr, &archive) != ArchiveOk) {
    archive = nullptr;
    showMessageBox("Data file not found.", "Loader::loader", MessageIconError);
    return 1;
  }
  opened = true;
  return 0;
}

Loader::~Loader() {
  if (archive) closeArchive(archive);
  archive = nullptr;
}

static int lookUp(ArchiveHandle* archive, const char* name, ArchiveItem* item) {
  if (!archive || !name) return ArchiveBadArgument;
  size_t length = strnlen(name, sizeof item->name);
  if (length >= sizeof item->name) return ArchiveBadArgument;
  std::memcpy(item->name, name, length);
  item->name[length] = 0;
  return findItem(archive, item, true);
}

uint32_t Loader::fileSize(const char* name) {
  ArchiveItem item;
  int result = lookUp(archive, name, &item);
  if (result == ArchiveNoSuchItem || result == ArchiveBadArgument) {
    if (coreLog.enabled) coreLog.stream << " file not found: " << name << std::endl;
    return 0;
  }
  if (result != ArchiveOk) {
    // A damaged directory or an unsupported method: the callers treat 0 as a
    // missing file, and the log says which.
    if (coreLog.enabled)
      coreLog.stream << " file not found: " << name << " (" << archiveResultText(result) << ")" << std::endl;
    return 0;
  }
  if (coreLog.enabled) coreLog.stream << "\nfile: " << name << " size: " << item.uncompressedSize << std::endl;
  return item.uncompressedSize;
}

int Loader::extractFile(const char* name, char** buffer) {
  ArchiveItem item;
  if (!buffer || lookUp(archive, name, &item) != ArchiveOk) {
    noteLoadFailure(name, "read");
    return 1;
  }
  if (extractItem(archive, *buffer, item.uncompressedSize) != ArchiveOk) {
    showMessageBox(name, "decompressing file error", MessageIconError);
    noteReportedLoadFailure(name, "decompress");
    return 1;
  }
  return 0;
}
