// data.zip as the build makes it: our reader reads every item exactly as the
// ZIP library that wrote it, and a second build gives the same bytes.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "resources/loader.h"
#include "tests/support/temp_dir.h"

// VV_BIN_DIR is set by the build, so both tests read the data.zip the build left in its binary
// folder and fail at once if it cannot be opened or read.
static const std::string dataZip = std::string(VV_BIN_DIR) + "/data.zip";

TEST(DataZip, EveryItemReadsAsTheWriterWroteIt) {
  int error = 0;
  // libzip serves as the reference: for each item, its bytes as libzip reads them are compared
  // with what Loader returns for the same name.
  zip_t* archive = zip_open(dataZip.c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(archive, nullptr) << "libzip cannot open " << dataZip;
  Loader reader(nullptr);
  ASSERT_EQ(reader.open(dataZip.c_str()), 0);

  zip_int64_t count = zip_get_num_entries(archive, 0);
  ASSERT_GT(count, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, (zip_uint64_t)i, 0, &stat), 0);
    std::string name = stat.name;
    std::vector<char> expected(stat.size);
    zip_file_t* file = zip_fopen_index(archive, (zip_uint64_t)i, 0);
    ASSERT_NE(file, nullptr) << name;
    ASSERT_EQ(zip_fread(file, expected.data(), stat.size), (zip_int64_t)stat.size) << name;
    zip_fclose(file);

    ASSERT_EQ(reader.fileSize(name.c_str()), stat.size) << name;
    // One spare byte keeps the buffer non-empty even for a zero-size item, so buffer is a real
    // pointer. The resize below trims it before the comparison.
    std::vector<char> actual(stat.size + 1, 0);
    char* buffer = actual.data();
    ASSERT_EQ(reader.extractFile(name.c_str(), &buffer), 0) << name;
    actual.resize(stat.size);
    EXPECT_TRUE(actual == expected) << name;
  }
  zip_close(archive);
}

TEST(DataZip, TheBuildIsDeterministic) {
  TempDir dir;
  std::string again = dir.file("again.zip");
  // The asset packer is rerun into a temporary folder with its output captured, so a failing build
  // shows its own log in the assertion.
  std::string command = std::string(VV_BIN_DIR) + "/verivurid-assets --assets " + VV_SOURCE_DIR + "/assets --out " +
                        again + " > " + dir.file("out.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << readTextFile(dir.file("out.txt"));
  std::vector<unsigned char> first = readBinaryFile(dataZip);
  std::vector<unsigned char> second = readBinaryFile(again);
  ASSERT_FALSE(first.empty());
  // Whole-file byte equality, so any field that varies between runs, such as a timestamp or the
  // item order, fails the test.
  EXPECT_TRUE(first == second) << "two builds of data.zip differ";
}
