// See data_location.h. The order is the same on every system; only finding
// the program's folder and the installed copy differ.
#include "resources/data_location.h"

#include <filesystem>
#include <system_error>

static bool exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

std::string chooseArchivePath(const std::string& exeFolder, const std::string& installed) {
  const std::string here = "data.zip";
  // Any data.zip here is the one meant, even a damaged one: the user then
  // hears about that file, not about another.
  if (exists(here)) return here;
  if (!exeFolder.empty()) {
    std::string beside = exeFolder + "/" + here;
    if (exists(beside)) return beside;
  }
  return exists(installed) ? installed : here;
}

std::string showArchivePath() {
  std::string folder = executableFolder();
  return chooseArchivePath(folder, folder.empty() ? "" : installedArchivePath(folder));
}
