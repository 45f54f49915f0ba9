// The Loader as the asset loaders use it, and what it writes to Core.log.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/log.h"
#include "platform/text.h"
#include "resources/data_location.h"
#include "resources/loader.h"
#include "tests/archive/zip_builder.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// A Loader on an archive in a fresh folder that is also the current
// directory, with the log open there.
struct LoaderFixture : ::testing::Test {
  TempDir dir;
  CurrentDirectory cwd{dir.path};
  Loader* archiveLoader = nullptr;

  void open(const Bytes& zip) {
    writeBinaryFile(dir.file("data.zip"), zip);
    capturedMessages().clear();
    archiveLoader = new Loader(nullptr);
    archiveLoader->open("data.zip");
  }
  void TearDown() override {
    delete archiveLoader;
    if (coreLog.enabled) {
      coreLog.stream.close();
      coreLog.enabled = false;
    }
  }
};

}  // namespace

TEST_F(LoaderFixture, SizesExtractsAndLogsEachLookup) {
  Bytes content = textBytes("<MMF>\n</MMF>\n");
  Bytes broken = rawDeflate(Bytes(5000, 'q'));
  broken[0] = 0x07;
  ZipEntry damaged = deflatedEntry("textures/broken.png", Bytes(5000, 'q'));
  damaged.data = broken;
  open(buildZip({deflatedEntry("objects/quad.mmf", content), storedEntry("textures/", Bytes()), damaged}));
  ASSERT_TRUE(archiveLoader->opened);
  ASSERT_EQ(coreLog.createLogFile(), 0);

  EXPECT_EQ(archiveLoader->fileSize("OBJECTS\\Quad.mmf"), content.size());
  std::vector<char> buffer(content.size());
  char* data = buffer.data();
  EXPECT_EQ(archiveLoader->extractFile("objects/quad.mmf", &data), 0);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "<MMF>\n</MMF>\n");

  EXPECT_EQ(archiveLoader->fileSize("objects/missing.mmf"), 0u);
  EXPECT_EQ(archiveLoader->fileSize("textures/"), 0u);  // a directory entry sizes like a missing file
  EXPECT_EQ(archiveLoader->extractFile("objects/missing.mmf", &data), 1);
  EXPECT_TRUE(capturedMessages().empty());

  std::vector<char> big(5000);
  char* bigData = big.data();
  EXPECT_EQ(archiveLoader->extractFile("textures/broken.png", &bigData), 1);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, "textures/broken.png");
  EXPECT_EQ(capturedMessages()[0].caption, "decompressing file error");
  EXPECT_EQ(capturedMessages()[0].icon, MessageIconError);

  // The archive stays usable after a failure.
  EXPECT_EQ(archiveLoader->extractFile("objects/quad.mmf", &data), 0);

  coreLog.stream.flush();
  EXPECT_EQ(readTextFile(dir.file("Core.log")),
            "log created.\n"
            "\nfile: OBJECTS\\Quad.mmf size: 13\n"
            " file not found: objects/missing.mmf\n"
            "\nfile: textures/ size: 0\n");
}

// A single flipped bit inside a stored item: the data still have the right
// size and no structure breaks, only the CRC-32 tells.
TEST_F(LoaderFixture, AFlippedByteInAStoredItemIsReportedAsDamage) {
  Bytes picture(3000);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = (unsigned char)(i * 7);
  Bytes good = textBytes("kept intact");
  Bytes zip = buildZip({storedEntry("textures/stored.raw", picture), storedEntry("objects/good.txt", good)});
  const size_t dataStart = 30 + std::string("textures/stored.raw").size();
  zip[dataStart + 1234] ^= 0x04;
  open(zip);
  ASSERT_TRUE(archiveLoader->opened);

  ASSERT_EQ(archiveLoader->fileSize("textures/stored.raw"), picture.size());
  std::vector<char> buffer(picture.size());
  char* data = buffer.data();
  EXPECT_EQ(archiveLoader->extractFile("textures/stored.raw", &data), 1);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, "textures/stored.raw");
  EXPECT_EQ(capturedMessages()[0].caption, "decompressing file error");
  EXPECT_EQ(capturedMessages()[0].icon, MessageIconError);

  std::vector<char> other(good.size());
  char* otherData = other.data();
  EXPECT_EQ(archiveLoader->extractFile("objects/good.txt", &otherData), 0);
  EXPECT_EQ(std::string(other.begin(), other.end()), "kept intact");
}

TEST_F(LoaderFixture, AMissingOrDamagedArchiveIsReportedOnce) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool write;
  } cases[] = {
      {"missing", Bytes(), false},
      {"not a zip", textBytes("GIF89a and so on"), true},
      {"cut in the end record", Bytes(), true},
  };
  Bytes good = buildZip({storedEntry("a", textBytes("a"))});
  cases[2].bytes.assign(good.begin(), good.end() - 10);
  for (const Case& c : cases) {
    std::remove("data.zip");
    if (c.write) writeBinaryFile(dir.file("data.zip"), c.bytes);
    capturedMessages().clear();
    Loader archive;  // opens "data.zip" in the current directory
    EXPECT_FALSE(archive.opened) << c.what;
    ASSERT_EQ(capturedMessages().size(), 1u) << c.what;
    EXPECT_EQ(capturedMessages()[0].text, "Data file not found.");
    EXPECT_EQ(capturedMessages()[0].caption, "Loader::loader");
    EXPECT_EQ(archive.fileSize("a"), 0u);
  }
}

// With no data.zip anywhere the box keeps its one text, and the log names
// every place looked at, in order: beside this program, the current folder.
TEST_F(LoaderFixture, NoDataZipAnywhereNamesThePlacesTried) {
  ASSERT_EQ(coreLog.createLogFile(), 0);
  capturedMessages().clear();
  Loader archive;
  EXPECT_FALSE(archive.opened);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, "Data file not found.");
  coreLog.stream.flush();
  std::string log = readTextFile(dir.file("Core.log"));
  std::string here = utf8FromPath(std::filesystem::current_path() / "data.zip");
  EXPECT_NE(log.find("\ndata.zip: none found at " + executableFolder() + "/data.zip, " + here), std::string::npos)
      << log;
}

// The preview's loose files: an item found under the loose folder as a regular
// file is read from it, found as the archive finds items (letter case aside,
// '\\' for '/'); anything else (no file, a folder, a name that would leave
// the folder) reads the archive's copy.
TEST_F(LoaderFixture, LooseFilesComeBeforeTheArchivesCopy) {
  open(buildZip({storedEntry("shaders/a.cgfx", textBytes("archive")), storedEntry("shaders/b.cgfx", textBytes("archive")),
                 storedEntry("c.txt", textBytes("archive")), storedEntry("textures/d.png", textBytes("archive"))}));
  ASSERT_TRUE(archiveLoader->opened);
  ASSERT_TRUE(std::filesystem::create_directories(dir.file("loose/shaders/b.cgfx")));
  ASSERT_TRUE(std::filesystem::create_directories(dir.file("loose/Textures")));
  writeBinaryFile(dir.file("loose/shaders/a.cgfx"), textBytes("the loose copy"));
  writeBinaryFile(dir.file("loose/Textures/D.PNG"), textBytes("spelt otherwise"));
  writeBinaryFile(dir.file("c.txt"), textBytes("outside the folder"));
  archiveLoader->looseFolder = dir.file("loose");
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"shaders/a.cgfx", "the loose copy"},
      {"SHADERS\\A.CGFX", "the loose copy"},
      {"textures/d.png", "spelt otherwise"},
      {"shaders/b.cgfx", "archive"},  // a folder of that name
      {"c.txt", "archive"},           // no loose file
      {"../c.txt", ""},               // leaves the folder: nor is it in the archive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t size = archiveLoader->fileSize(c.name);
    EXPECT_EQ(size, std::string(c.expected).size());
    if (size == 0) continue;
    std::vector<char> buffer(size);
    char* data = buffer.data();
    ASSERT_EQ(archiveLoader->extractFile(c.name, &data), 0);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.expected);
  }
}

// A save under way between the size and the read: the read fails rather
// than hand over a mix of old and new bytes or run past the buffer.
TEST_F(LoaderFixture, ALooseFileThatChangesLengthFailsItsRead) {
  open(buildZip({storedEntry("shaders/a.cgfx", textBytes("archive"))}));
  ASSERT_TRUE(std::filesystem::create_directories(dir.file("shaders")));
  ASSERT_TRUE(writeBinaryFile(dir.file("shaders/a.cgfx"), textBytes("short")));
  archiveLoader->looseFolder = dir.path;
  uint32_t size = archiveLoader->fileSize("shaders/a.cgfx");
  ASSERT_EQ(size, 5u);
  for (const char* now : {"much longer now", "shor"}) {
    writeBinaryFile(dir.file("shaders/a.cgfx"), textBytes(now));
    std::vector<char> buffer(size);
    char* data = buffer.data();
    EXPECT_NE(archiveLoader->extractFile("shaders/a.cgfx", &data), 0) << now;
  }
}

// Opening another archive that is not there reports it and leaves the one
// open before serving: the preview's reload of a data.zip being rewritten
// must not leave the running show without its archive.
TEST_F(LoaderFixture, AnArchiveThatDoesNotOpenLeavesTheOpenOneServing) {
  Bytes content = textBytes("<MMF>\n</MMF>\n");
  open(buildZip({storedEntry("objects/quad.mmf", content)}));
  ASSERT_TRUE(archiveLoader->opened);
  capturedMessages().clear();
  EXPECT_EQ(archiveLoader->open("missing.zip"), 1);
  EXPECT_EQ(capturedMessages().size(), 1u) << "the failure is reported";
  EXPECT_TRUE(archiveLoader->opened);
  EXPECT_EQ(archiveLoader->fileSize("objects/quad.mmf"), content.size());

  // A good archive replaces it.
  writeBinaryFile(dir.file("other.zip"), buildZip({storedEntry("objects/cube.mmf", content)}));
  EXPECT_EQ(archiveLoader->open("other.zip"), 0);
  EXPECT_EQ(archiveLoader->fileSize("objects/cube.mmf"), content.size());
  EXPECT_EQ(archiveLoader->fileSize("objects/quad.mmf"), 0u);
}
