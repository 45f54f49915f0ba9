// The log file: created once on request, replacing an old one, and off for
// the whole run when it cannot be created.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/log.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

TEST(LogFile, CreatedOnceReplacingAnOldFile) {
  TempDir dir;
  CurrentDirectory cwd(dir.path);
  const std::string old = "an old run\nwith lines\n";
  writeBinaryFile(dir.file("Core.log"), std::vector<unsigned char>(old.begin(), old.end()));
  Log log;
  EXPECT_EQ(log.createLogFile(), 0);
  EXPECT_TRUE(log.enabled);
  EXPECT_EQ(log.createLogFile(), 0);  // already open: nothing happens
  log.stream << "Resolution: " << 1024 << "x" << 768 << std::endl;
  EXPECT_EQ(readTextFile(dir.file("Core.log")), "log created.\nResolution: 1024x768\n");
}

TEST(LogFile, AFileThatCannotBeCreatedLeavesTheLogOff) {
  TempDir dir;
  CurrentDirectory cwd(dir.path);
  ASSERT_EQ(mkdir(dir.file("Core.log").c_str(), 0755), 0);  // a folder where the file should go
  capturedMessages().clear();
  Log log;
  EXPECT_EQ(log.createLogFile(), 1);
  EXPECT_FALSE(log.enabled);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].text, "Error creating log file");
  EXPECT_EQ(capturedMessages()[0].caption, "Log");
}
