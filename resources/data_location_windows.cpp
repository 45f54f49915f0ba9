// The program's folder from its module's file name. A Windows show is never
// installed into a prefix: it has no installed copy, only the one beside it.
#include <windows.h>

#include "platform/text_windows.h"
#include "resources/data_location.h"

std::string executableFolder() {
  // The wide name: the ANSI one turns every letter outside the code page into
  // '?', and the folder would not be found. The call cuts a longer name off
  // and says so by filling the buffer, so it is asked again with more room.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, &path[0], (DWORD)path.size());
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return "";  // longer than any Windows path
    path.resize(path.size() * 2);
  }
  size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return "";
  return wideToUtf8(path.substr(0, separator));
}

std::string installedArchivePath(const std::string&) { return ""; }
