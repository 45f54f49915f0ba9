// Which data.zip the show opens: the one beside the program, then the current
// folder's, then (Linux) the installed copy; "data.zip" when there is none, so
// the Loader reports it missing. Folder names beyond ASCII are found as any
// other (under Wine too: the names reach the file system as UTF-16).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/text.h"
#include "resources/data_location.h"
#include "tests/support/temp_dir.h"

namespace {

struct Places {
  bool here, beside, installed;
};

const char* const kFolderNames[] = {"program", "Démos ★ 2026", "Демо", "デモ"};

// The program's side is made through the standard's own UTF-8 paths, not the
// program's, as Windows would name a folder someone unpacked the show into.
void makeFolder(const std::string& utf8Path) { std::filesystem::create_directories(std::filesystem::u8path(utf8Path)); }
void makeArchive(const std::string& utf8Path) { std::ofstream(std::filesystem::u8path(utf8Path)) << "PK"; }

}  // namespace

TEST(DataLocation, BesideTheProgramThenTheCurrentFolderThenTheInstalledCopy) {
  for (const char* folderName : kFolderNames) {
    TempDir dir;
    const std::string programFolder = dir.file(folderName);
    const std::string installed = dir.file(std::string(folderName) + " share/data.zip");
    const struct {
      const char* what;
      Places places;
      std::string expected;
    } cases[] = {
        {"everywhere: beside the program", {true, true, true}, programFolder + "/data.zip"},
        {"here and beside: beside the program, not someone else's", {true, true, false},
         programFolder + "/data.zip"},
        {"here and installed: the current folder's", {true, false, true}, "data.zip"},
        {"beside and installed: beside the program", {false, true, true}, programFolder + "/data.zip"},
        {"only beside the program", {false, true, false}, programFolder + "/data.zip"},
        {"only the installed copy", {false, false, true}, installed},
        {"nowhere: the name, for the missing-file report", {false, false, false}, "data.zip"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(folderName) + ": " + c.what);
      TempDir current;
      makeFolder(programFolder);
      makeFolder(dir.file(std::string(folderName) + " share"));
      if (c.places.here) {
        ASSERT_TRUE(writeBinaryFile(current.file("data.zip"), {'P', 'K'}));
      }
      if (c.places.beside) makeArchive(programFolder + "/data.zip");
      if (c.places.installed) makeArchive(installed);
      CurrentDirectory cwd(current.path);
      EXPECT_EQ(chooseArchivePath(programFolder, installed), c.expected);
      std::filesystem::remove(std::filesystem::u8path(programFolder + "/data.zip"));
      std::filesystem::remove(std::filesystem::u8path(installed));
    }
  }
}

// A system that does not say where the program is, or has no installed copy,
// still finds the current folder's archive and otherwise names the missing one.
TEST(DataLocation, AnUnknownProgramFolderOrNoInstalledCopy) {
  TempDir current;
  CurrentDirectory cwd(current.path);
  EXPECT_EQ(chooseArchivePath("", ""), "data.zip");
  ASSERT_TRUE(writeBinaryFile(current.file("data.zip"), {'P', 'K'}));
  EXPECT_EQ(chooseArchivePath("", ""), "data.zip");
}

// What a report of a missing data.zip names: every place, in the order looked
// at, the current folder's by its full name.
TEST(DataLocation, ThePlacesTriedAreNamedInOrder) {
  TempDir dir;
  const std::string programFolder = dir.file("Демо");
  std::filesystem::create_directories(pathFromUtf8(programFolder));
  CurrentDirectory cwd(dir.path);
  std::vector<std::string> tried;
  EXPECT_EQ(chooseArchivePath(programFolder, dir.file("share/data.zip"), &tried), "data.zip");
  ASSERT_EQ(tried.size(), 3u);
  EXPECT_EQ(tried[0], programFolder + "/data.zip");
  EXPECT_TRUE(std::filesystem::equivalent(pathFromUtf8(tried[1]).parent_path(), pathFromUtf8(dir.path)))
      << tried[1];
  EXPECT_EQ(pathFromUtf8(tried[1]).filename(), "data.zip");
  EXPECT_EQ(tried[2], dir.file("share/data.zip"));

  // Found beside the program: the search stops there.
  tried.clear();
  ASSERT_TRUE(writeBinaryFile(programFolder + "/data.zip", {'P', 'K'}));
  EXPECT_EQ(chooseArchivePath(programFolder, dir.file("share/data.zip"), &tried), programFolder + "/data.zip");
  EXPECT_EQ(tried, std::vector<std::string>{programFolder + "/data.zip"});
}

// The program's folder is the folder this very program file is in, whatever
// the current folder.
TEST(DataLocation, TheProgramFolderHoldsThisProgram) {
  TempDir elsewhere;
  CurrentDirectory cwd(elsewhere.path);
  std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(pathFromUtf8(folder) / VV_PROGRAM_FILE)) << folder;
}
