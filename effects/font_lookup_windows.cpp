// The system's Arial from the Windows font folder, where Windows keeps it.
#include <windows.h>

#include "effects/font_lookup.h"

int findSystemArial(std::string* file) {
  char windowsFolder[MAX_PATH];
  UINT length = GetWindowsDirectoryA(windowsFolder, sizeof windowsFolder);
  if (length == 0 || length >= sizeof windowsFolder) return 1;
  std::string path = std::string(windowsFolder, length) + "\\Fonts\\arial.ttf";
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 1;
  *file = path;
  return 0;
}
