// The system's fonts: where the 3D letters find Arial.
#pragma once
#include <string>

// The file of the system's Arial, or a face drawn to Arial's metrics (the
// same outlines at the same widths, so the greetings keep their layout). 0
// when there is one; 1 when the system has none, and the letters use the face
// carried in data.zip. Linux asks fontconfig (font_lookup_linux.cpp); Windows
// looks in its font folder (font_lookup_windows.cpp).
int findSystemArial(std::string* file);

// Linux only: the file of a font family through fontconfig ("Arial" matches
// Liberation Sans here), and (when matchedFamily is not null) the family of
// the face it found, which may be another. 0 on success.
int findFontFile(const char* family, std::string* file, std::string* matchedFamily = nullptr);
