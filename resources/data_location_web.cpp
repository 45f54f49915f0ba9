// The page has no program folder and no installed copy: its data.zip is the
// download the page writes into the current folder of Emscripten's file
// system, which "data.zip" finds first.
#include "resources/data_location.h"

std::string executableFolder() { return ""; }

std::string installedArchivePath(const std::string&) { return ""; }
