// The preview's file watch. See asset_watch.h.
#include "tools/preview/asset_watch.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// The events that name an item: a finished write, a rename in or out, a removal, and a creation,
// which poll skips for files but uses to find new folders.
const uint32_t fileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE;

bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

AssetWatch::~AssetWatch() { close(); }

// Recurses depth-first. A folder that cannot be watched is reported and its subtree skipped.
// Example: prefix "" at data/, then "shaders/" for data/shaders, so a file there is item
// "shaders/a.cgfx".
void AssetWatch::watchTree(const std::string& folder, const std::string& prefix, std::vector<std::string>* found) {
  int watch = inotify_add_watch(fd, folder.c_str(), fileEvents | IN_ONLYDIR);
  if (watch < 0) {
    std::fprintf(stderr, "verivurid-preview: cannot watch %s: %s\n", folder.c_str(), std::strerror(errno));
    return;
  }
  // Keyed by watch descriptor so poll can turn an event's wd back into the item prefix; inotify
  // returns the existing descriptor for a folder watched again, so the entry is overwritten.
  folders[watch] = prefix;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (isFolder(folder + "/" + name))
      watchTree(folder + "/" + name, prefix + name + "/", found);
    else if (found && std::find(found->begin(), found->end(), prefix + name) == found->end())
      found->push_back(prefix + name);
  }
  closedir(dir);
}

int AssetWatch::open(const std::string& data, const std::string& archivePath) {
  // Closing first lets open run again without keeping the old descriptor or stale folder entries.
  close();
  fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "verivurid-preview: inotify: %s\n", std::strerror(errno));
    return 1;
  }
  dataFolder = data;
  if (!dataFolder.empty()) watchTree(dataFolder, "", nullptr);
  size_t slash = archivePath.rfind('/');
  // A bare "data.zip" has no slash, so its folder is "." and its name the whole path; "a/data.zip"
  // gives "a" and "data.zip".
  std::string archiveFolder = slash == std::string::npos ? "." : archivePath.substr(0, slash);
  archiveName = slash == std::string::npos ? archivePath : archivePath.substr(slash + 1);
  // IN_MASK_ADD: the folder may already be watched for loose files.
  archiveWatch = inotify_add_watch(fd, archiveFolder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD);
  if (archiveWatch < 0)
    std::fprintf(stderr, "verivurid-preview: cannot watch %s: %s\n", archiveFolder.c_str(), std::strerror(errno));
  return 0;
}

void AssetWatch::poll(std::vector<std::string>* items, bool* archiveChanged) {
  *archiveChanged = false;
  if (fd < 0) return;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t length = read(fd, buffer, sizeof buffer);
    // The descriptor is non-blocking, so read fails with EAGAIN once the queue is empty; reading
    // repeats because one buffer may not hold every waiting event.
    if (length <= 0) return;  // EAGAIN: nothing more waiting
    for (ssize_t at = 0; at < length;) {
      const inotify_event* event = (const inotify_event*)(buffer + at);
      // Each record is the fixed header plus len bytes of name, so this must advance before any
      // continue below.
      at += (ssize_t)(sizeof(inotify_event) + event->len);
      std::string name = event->len ? event->name : "";
      if (name.empty()) continue;
      if (event->wd == archiveWatch) {
        if (name == archiveName) *archiveChanged = true;
        // The same folder may be watched for loose files too: fall through.
      }
      auto folder = folders.find(event->wd);
      if (folder == folders.end()) continue;
      if (event->mask & IN_ISDIR) {
        // Files may have been written into it before its watch began.
        if (event->mask & (IN_CREATE | IN_MOVED_TO))
          watchTree(dataFolder + "/" + folder->second + name, folder->second + name + "/", items);
        continue;
      }
      // The file's later IN_CLOSE_WRITE reports it once written.
      if (event->mask == IN_CREATE) continue;  // wait for the writer to close it
      std::string item = folder->second + name;
      if (std::find(items->begin(), items->end(), item) == items->end()) items->push_back(item);
    }
  }
}

void AssetWatch::close() {
  if (fd >= 0) ::close(fd);
  // Reset so the destructor's call after an explicit close closes nothing twice.
  fd = -1;
  folders.clear();
  archiveWatch = -1;
}
