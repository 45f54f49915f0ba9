// The Loader opens the archive once, before start-up, and keeps it open until
// the process ends. A missing, damaged or unsupported archive is reported once,
// here, with one message for all of them.
#include "resources/loader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/log.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "resources/load_failure.h"
#include "resources/data_location.h"

Loader::Loader() { open(showArchivePath().c_str()); }

Loader::Loader(const char* archiveName) {
  if (archiveName) open(archiveName);
}

int Loader::open(const char* archiveName) {
  // The new archive first: when it cannot be opened, the old one still
  // serves what is loaded from it later.
  ArchiveHandle* opening = nullptr;
  if (openArchive(archiveName, nullptr, &opening) != ArchiveOk) {
    showMessageBox("Data file not found.", "Loader::loader", MessageIconError);
    return 1;
  }
  if (archive) closeArchive(archive);
  archive = opening;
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

bool sameItemName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    int x = a[i] == '\\' ? '/' : std::tolower((unsigned char)a[i]);
    int y = b[i] == '\\' ? '/' : std::tolower((unsigned char)b[i]);
    if (x != y) return false;
  }
  return true;
}

namespace fs = std::filesystem;

// The entry of the folder spelt as `part` in any letter case, or "".
static std::string entryIgnoringCase(const std::string& folder, const std::string& part) {
  // The listing leaves out "." (and ".."), which every folder has.
  if (part == ".") return part;
  std::error_code error;
  for (fs::directory_iterator entry(pathFromUtf8(folder), error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = utf8FromPath(entry->path().filename());
    if (sameItemName(name, part)) return name;
  }
  return "";
}

std::string Loader::loosePath(const char* name) const {
  if (looseFolder.empty() || !name || !*name || name[0] == '/' || name[0] == '\\' || std::strstr(name, ".."))
    return "";
  std::string item = name;
  for (char& c : item)
    if (c == '\\') c = '/';
  std::string path = looseFolder + "/" + item;
  std::error_code error;
  fs::file_status status = fs::status(pathFromUtf8(path), error);
  if (!fs::exists(status)) {
    // Spelt otherwise: each part of the name looked up in its folder.
    path = looseFolder;
    for (size_t start = 0; start <= item.size();) {
      size_t end = item.find('/', start);
      if (end == std::string::npos) end = item.size();
      std::string part = entryIgnoringCase(path, item.substr(start, end - start));
      if (part.empty()) return "";
      path += "/" + part;
      start = end + 1;
    }
    status = fs::status(pathFromUtf8(path), error);
    if (!fs::exists(status)) return "";
  }
  if (!fs::is_regular_file(status)) return "";
  return path;
}

// A loose file is read as the archive's item would be: its size first, then
// exactly that many bytes. A file that changed length in between (a save
// under way) fails the read, and the caller's load fails as for a damaged item.
static uint32_t looseFileSize(const std::string& path) {
  std::error_code error;
  uintmax_t size = fs::file_size(pathFromUtf8(path), error);
  if (error || size == 0 || size >= UINT32_MAX) return 0;
  return (uint32_t)size;
}

static int readLooseFile(const std::string& path, char* buffer, uint32_t size) {
  FILE* file = openFile(path, "rb");
  if (!file) return 1;
  size_t read = std::fread(buffer, 1, size, file);
  bool longer = std::fgetc(file) != EOF;
  std::fclose(file);
  return read == size && !longer ? 0 : 1;
}

uint32_t Loader::fileSize(const char* name) {
  std::string loose = loosePath(name);
  if (!loose.empty()) {
    looseName = name;
    looseSize = looseFileSize(loose);
    if (coreLog.enabled) coreLog.stream << "\nfile: " << loose << " size: " << looseSize << std::endl;
    return looseSize;
  }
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
  std::string loose = loosePath(name);
  if (!loose.empty()) return buffer && looseName == name && looseSize > 0 ? readLooseFile(loose, *buffer, looseSize) : 1;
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
