// See data_location.h. The order is the same on every system; only finding
// the program's folder and the installed copy differ. Paths are UTF-8 and
// reach the file system through platform/text.h.
#include "resources/data_location.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/log.h"
#include "platform/text.h"

static bool exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(pathFromUtf8(path), error);
}

// The current folder's data.zip by its full name, for a reader of the report.
static std::string currentFolderArchive() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return "data.zip";
  return utf8FromPath(folder / "data.zip");
}

std::string chooseArchivePath(const std::string& exeFolder, const std::string& installed,
                              std::vector<std::string>* tried) {
  const std::string here = "data.zip";
  std::vector<std::string> places;
  if (!exeFolder.empty()) places.push_back(exeFolder + "/" + here);
  places.push_back(here);
  if (!installed.empty()) places.push_back(installed);
  for (const std::string& place : places) {
    if (tried) tried->push_back(place == here ? currentFolderArchive() : place);
    // Any data.zip there is the one meant, even a damaged one: the user then
    // hears about that file, not about another.
    if (exists(place)) return place;
  }
  return here;
}

std::string showArchivePath() {
  std::string folder = executableFolder();
  std::vector<std::string> tried;
  std::string path = chooseArchivePath(folder, folder.empty() ? "" : installedArchivePath(folder), &tried);
  if (exists(path)) return path;
  std::string line = "data.zip: none found at";
  for (size_t i = 0; i < tried.size(); ++i) line += (i == 0 ? " " : ", ") + tried[i];
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (coreLog.enabled) coreLog.stream << line << std::endl;
  return path;
}
