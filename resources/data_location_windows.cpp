// The program's folder from its module's file name. A Windows show is never
// installed into a prefix: it has no installed copy, only the one beside it.
#include <windows.h>

#include "resources/data_location.h"

std::string executableFolder() {
  // The ANSI name, as fopen opens it. A longer path is cut off by the call and
  // not worth guessing at: the current folder still works.
  char exePath[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, exePath, sizeof exePath);
  if (length == 0 || length >= sizeof exePath) return "";
  std::string path(exePath, length);
  size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return "";
  return path.substr(0, separator);
}

std::string installedArchivePath(const std::string&) { return ""; }
