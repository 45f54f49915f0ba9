// AssetWatch: inotify on the loose files of an assets folder and on data.zip.
//
// Editors save by writing in place or by writing a new file and renaming it
// over the old one, so the folders are watched, not the files: a file closed
// after writing, moved in, moved out or deleted names its item; a folder made
// under data/ is watched from then on. data.zip is watched in its own folder
// the same way. Nothing here blocks or reads a file's contents.
#pragma once
#include <map>
#include <string>
#include <vector>

class AssetWatch {
 public:
  int fd = -1;
  std::string dataFolder;                 // DIR/data: items are paths under it
  std::map<int, std::string> folders;     // watch -> the items' prefix there ("", "shaders/")
  int archiveWatch = -1;                  // the folder of data.zip
  std::string archiveName;                // "data.zip"

  ~AssetWatch();
  // Watches every folder under dataFolder (may be empty: no loose files) and
  // archivePath's folder. 0 on success; 1 with the reason on stderr.
  int open(const std::string& dataFolder, const std::string& archivePath);
  // Appends the items whose loose file changed, appeared or went since the
  // last call (each once), and sets *archiveChanged when data.zip was
  // written or replaced.
  void poll(std::vector<std::string>* items, bool* archiveChanged);
  void close();

 private:
  // Watches the folder and those under it; the files already in them are
  // appended to *found when it is not null (a folder made while watching).
  void watchTree(const std::string& folder, const std::string& prefix, std::vector<std::string>* found);
};
