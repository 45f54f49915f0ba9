// Where the show's data.zip is.
//
// "data.zip" in the current folder comes first, as the show has always read
// it. When there is none, the data.zip beside the program: a show unpacked
// anywhere and started from another folder (a file manager, a shortcut, a
// terminal elsewhere) still finds its data. Then, on Linux, the copy installed
// with the show: the data folder of the same prefix, found from the
// program's own folder, so the prefix can be anywhere. No option, environment
// variable or configuration file is involved. Core.log is not affected: it
// stays in the current folder.
#pragma once
#include <string>

// The name to open: the first of the places above that holds a data.zip, or
// "data.zip" when none does (the Loader then reports it missing).
std::string showArchivePath();

// The same choice for a program in exeFolder ("" when unknown) and an
// installed copy at `installed` ("" when the system has none).
std::string chooseArchivePath(const std::string& exeFolder, const std::string& installed);

// The folder of the running program, or "" when the system does not say.
// Each system has its own (data_location_linux.cpp, data_location_windows.cpp).
std::string executableFolder();

// The installed copy for a program in exeFolder, whether or not it exists;
// "" on a system whose show is never installed that way.
std::string installedArchivePath(const std::string& exeFolder);
