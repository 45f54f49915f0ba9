// See data_location.h. The path from the executable's folder to the installed
// data.zip comes from the build (VV_INSTALLED_ARCHIVE, relative to the
// installed bin folder, "../share/verivurid/data.zip" by default).
#include "resources/data_location.h"

#include <sys/stat.h>
#include <unistd.h>

#ifndef VV_INSTALLED_ARCHIVE
#define VV_INSTALLED_ARCHIVE "../share/verivurid/data.zip"
#endif

static bool exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

std::string installedArchivePath(const std::string& exePath) {
  size_t slash = exePath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : exePath.substr(0, slash);
  return folder + "/" VV_INSTALLED_ARCHIVE;
}

std::string showArchivePath() {
  const std::string here = "data.zip";
  // Any data.zip here is the one meant, even a damaged one: the user then
  // hears about that file, not about another.
  if (exists(here)) return here;
  char exePath[4096];
  ssize_t length = readlink("/proc/self/exe", exePath, sizeof exePath - 1);
  if (length <= 0) return here;
  exePath[length] = 0;
  std::string installed = installedArchivePath(exePath);
  return exists(installed) ? installed : here;
}
