// The 3D letters' Arial on Windows: the font folder's arial.ttf when there is
// one, else none (the letters then use the face carried in data.zip). Each run
// has a fresh Wine prefix, whose font folder has no Arial until a test puts
// one there.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "effects/font_lookup.h"
#include "tests/support/temp_dir.h"

namespace {

std::string fontFolder() {
  char folder[MAX_PATH];
  UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  return std::string(folder, length) + "\\Fonts";
}

}  // namespace

TEST(WindowsFontLookup, ArialFromTheFontFolderOnlyWhenItIsThere) {
  const std::string arial = fontFolder() + "\\arial.ttf";
  std::error_code error;
  std::filesystem::remove(arial, error);

  std::string file = "untouched";
  EXPECT_EQ(findSystemArial(&file), 1);
  EXPECT_EQ(file, "untouched");

  // A folder of that name is not a font.
  ASSERT_TRUE(std::filesystem::create_directories(arial));
  EXPECT_EQ(findSystemArial(&file), 1);
  std::filesystem::remove(arial);

  ASSERT_TRUE(writeBinaryFile(arial, {0, 1, 0, 0}));
  ASSERT_EQ(findSystemArial(&file), 0);
  EXPECT_TRUE(std::filesystem::equivalent(file, arial)) << file;
  std::filesystem::remove(arial);
}
