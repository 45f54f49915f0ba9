// Where the show's data.zip is.
//
// The data.zip beside the program comes first: a show unpacked anywhere reads
// its own data wherever it is started from (a file manager, a shortcut, a
// prompt elsewhere), even from a folder that holds another production's
// data.zip, a common name in demo archives. Then "data.zip" in the current
// folder, as the show has always read it. Then, on Linux, the copy installed
// with the show: the data folder of the same prefix, found from the program's
// own folder, so the prefix can be anywhere. No option, environment variable
// or configuration file is involved. Core.log is not affected: it stays in the
// current folder.
#pragma once
#include <string>
#include <vector>

// The name to open: the first of the places above that holds a data.zip. When
// none does, "data.zip", after a line naming every place looked at on stderr
// (and in Core.log when it is on), so the Loader's "Data file not found." is
// not the only clue.
std::string showArchivePath();

// The same choice for a program in exeFolder ("" when unknown) and an
// installed copy at `installed` ("" when the system has none). `tried`, when
// given, receives the places looked at, in order; a relative "data.zip" is
// named with the current folder's path.
std::string chooseArchivePath(const std::string& exeFolder, const std::string& installed,
                              std::vector<std::string>* tried = nullptr);

// The folder of the running program, in UTF-8, or "" when the system does not
// say. Each system has its own (data_location_linux.cpp,
// data_location_windows.cpp).
std::string executableFolder();

// The installed copy for a program in exeFolder, whether or not it exists;
// "" on a system whose show is never installed that way.
std::string installedArchivePath(const std::string& exeFolder);
