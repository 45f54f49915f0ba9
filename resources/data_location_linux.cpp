// The program's folder from /proc/self/exe, and the installed copy. The path
// from the program's folder to the installed data.zip comes from the build
// (VV_INSTALLED_ARCHIVE, relative to the installed bin folder,
// "../share/verivurid/data.zip" by default).
#include <unistd.h>

#include "resources/data_location.h"

#ifndef VV_INSTALLED_ARCHIVE
#define VV_INSTALLED_ARCHIVE "../share/verivurid/data.zip"
#endif

std::string executableFolder() {
  char exePath[4096];
  ssize_t length = readlink("/proc/self/exe", exePath, sizeof exePath - 1);
  if (length <= 0) return "";
  exePath[length] = 0;
  std::string path = exePath;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string installedArchivePath(const std::string& exeFolder) { return exeFolder + "/" VV_INSTALLED_ARCHIVE; }
