// verivurid-render draws every frame of a range in order, so the intro's
// camera cuts, which draw from the show's generator while frames render, fall
// the same way on every run: two runs over a range with cuts in it write the
// same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace {
int renderRange(const TempDir& out) {
  std::string command = "cd '" VV_BIN_DIR "' && ./verivurid-render --size 320x180 --out '" + out.path +
                        "' --from 2 --to 9 --fps 4 > /dev/null";
  return std::system(command.c_str());
}

std::string bytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(RepeatableRender, TwoRunsOfARangeWriteTheSameFrames) {
  TempDir first, second;
  ASSERT_EQ(renderRange(first), 0);
  ASSERT_EQ(renderRange(second), 0);
  for (int ms = 2000; ms <= 9000; ms += 250) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%07d.png", ms);
    std::string a = bytesOf(first.file(name)), b = bytesOf(second.file(name));
    ASSERT_FALSE(a.empty()) << name;
    EXPECT_TRUE(a == b) << name << " differs between runs";
  }
}
