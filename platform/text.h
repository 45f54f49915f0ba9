// Text at the platform boundary.
//
// Inside the program every path and every text is UTF-8: what SDL hands over
// (sound device names), what the program's folder is called, what the dialog
// shows. Linux takes those bytes as they are. Windows takes UTF-16 at its W
// calls and its C run-time's wide functions; its narrow calls would read the
// bytes in the machine's ANSI code page, where a folder named "Демо" turns
// into "????". So every path that reaches the file system goes through these
// calls, and the Windows side (text_windows.cpp, text_windows.h) is the one
// place that converts.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

// fopen for a UTF-8 path: null when it cannot be opened.
FILE* openFile(const std::string& utf8Path, const char* mode);

// A std::filesystem path naming the UTF-8 path, and the UTF-8 text of a path
// the file system gave (a folder listing). A std::string handed to
// std::filesystem directly would be read in the ANSI code page on Windows.
std::filesystem::path pathFromUtf8(const std::string& utf8Path);
std::string utf8FromPath(const std::filesystem::path& path);
