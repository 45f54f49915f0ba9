// UTF-8 and UTF-16 for the Win32 W calls (see platform/text.h). Windows-only
// files call these at the boundary and nowhere convert on their own.
#pragma once
#include <string>

// Malformed UTF-8 becomes U+FFFD, and an unpaired surrogate the same on the
// way back: a broken name is shown broken, never cut short.
std::wstring utf8ToWide(const std::string& utf8);
std::string wideToUtf8(const std::wstring& wide);
