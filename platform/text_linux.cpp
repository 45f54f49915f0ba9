// See text.h: Linux file names are bytes, and the program's are UTF-8.
#include "platform/text.h"

FILE* openFile(const std::string& utf8Path, const char* mode) { return std::fopen(utf8Path.c_str(), mode); }

std::filesystem::path pathFromUtf8(const std::string& utf8Path) { return std::filesystem::path(utf8Path); }

std::string utf8FromPath(const std::filesystem::path& path) { return path.string(); }
