// See text.h: on Windows the program's UTF-8 meets the system's UTF-16 here,
// and only here.
#include "platform/text_windows.h"

#include <windows.h>

#include "platform/text.h"

// Measures with a null buffer first, then converts into a string of exactly that length; the input
// size is passed explicitly, so no terminator is counted or stored. Empty input returns at once,
// since a zero size makes the measuring call fail.
std::wstring utf8ToWide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
  // A failed measurement gives an empty string, never a partial one.
  if (length <= 0) return std::wstring();
  std::wstring wide((size_t)length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &wide[0], length);
  return wide;
}

std::string wideToUtf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8((size_t)length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &utf8[0], length, nullptr, nullptr);
  return utf8;
}

FILE* openFile(const std::string& utf8Path, const char* mode) {
  // The mode is widened too, since _wfopen takes both as wide strings.
  return _wfopen(utf8ToWide(utf8Path).c_str(), utf8ToWide(mode).c_str());
}

std::filesystem::path pathFromUtf8(const std::string& utf8Path) { return std::filesystem::path(utf8ToWide(utf8Path)); }

std::string utf8FromPath(const std::filesystem::path& path) { return wideToUtf8(path.wstring()); }
