// Where the show's data.zip is.
//
// "data.zip" in the current folder comes first, as the show has always read
// it. When there is none, an installed show reads the copy installed with it:
// the data folder of the same prefix, found from the executable's own path
// (/proc/self/exe), so the prefix can be anywhere. No option, environment
// variable or configuration file is involved.
#pragma once
#include <string>

// The name to open: "data.zip", or the installed copy when the current folder
// has none and the installed one exists.
std::string showArchivePath();

// The installed copy for an executable at exePath, whether or not it exists.
std::string installedArchivePath(const std::string& exePath);
