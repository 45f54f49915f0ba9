// Which data.zip the show opens: the current folder's, then the one beside the
// program, then (Linux) the installed copy; "data.zip" when there is none, so
// the Loader reports it missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "resources/data_location.h"
#include "tests/support/temp_dir.h"

namespace {

struct Places {
  bool here, beside, installed;
};

}  // namespace

TEST(DataLocation, TheCurrentFolderThenBesideTheProgramThenTheInstalledCopy) {
  TempDir dir;
  const std::string programFolder = dir.file("program");
  const std::string installed = dir.file("share/data.zip");
  const struct {
    const char* what;
    Places places;
    std::string expected;
  } cases[] = {
      {"everywhere: the current folder's", {true, true, true}, "data.zip"},
      {"here and installed: the current folder's", {true, false, true}, "data.zip"},
      {"beside and installed: beside the program", {false, true, true}, programFolder + "/data.zip"},
      {"only beside the program", {false, true, false}, programFolder + "/data.zip"},
      {"only the installed copy", {false, false, true}, installed},
      {"nowhere: the name, for the missing-file report", {false, false, false}, "data.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir current;
    std::filesystem::create_directories(programFolder);
    std::filesystem::create_directories(dir.file("share"));
    if (c.places.here) {
      ASSERT_TRUE(writeBinaryFile(current.file("data.zip"), {'P', 'K'}));
    }
    if (c.places.beside) {
      ASSERT_TRUE(writeBinaryFile(programFolder + "/data.zip", {'P', 'K'}));
    }
    if (c.places.installed) {
      ASSERT_TRUE(writeBinaryFile(installed, {'P', 'K'}));
    }
    CurrentDirectory cwd(current.path);
    EXPECT_EQ(chooseArchivePath(programFolder, installed), c.expected);
    std::filesystem::remove(programFolder + "/data.zip");
    std::filesystem::remove(installed);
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

// The program's folder is the folder this very program file is in, whatever
// the current folder.
TEST(DataLocation, TheProgramFolderHoldsThisProgram) {
  TempDir elsewhere;
  CurrentDirectory cwd(elsewhere.path);
  std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folder) / VV_PROGRAM_FILE)) << folder;
}
