// What the texture and mesh tests share: an archive of their own opened by a
// Loader, Core.log written to a file they can read back, and an offscreen
// RGBA8 framebuffer whose pixels they read at known places.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "resources/loader.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/temp_dir.h"

typedef std::vector<unsigned char> Bytes;

Bytes textFile(const std::string& text);
Bytes fixtureFile(const std::string& name);  // tests/textures/fixtures/<name>

// A fresh folder (the current directory while it lives) with data.zip made of
// the given items, a Loader on it and the log open on "Core.log" there.
struct ResourceArchive {
  TempDir dir;
  CurrentDirectory cwd{dir.path};
  Loader archiveLoader{nullptr};

  explicit ResourceArchive(const std::vector<std::pair<std::string, Bytes>>& items);
  ~ResourceArchive();
  // Everything logged so far.
  std::string log();
};

// A framebuffer object with an RGBA8 colour buffer and a depth buffer, bound
// for drawing, with the viewport on all of it.
struct OffscreenTarget {
  unsigned framebuffer = 0, colour = 0, depth = 0;
  int width = 0, height = 0;

  bool create(int width, int height);
  void destroy();
  ~OffscreenTarget() { destroy(); }
  // R, G, B, A of the pixel at (x, y), y counted from the bottom.
  std::vector<int> pixel(int x, int y) const;
};

// A suite whose tests share one GL context (made once, kSuiteSize square).
// Without a display every test fails.
class GlResourceTest : public ::testing::Test {
 protected:
  static const int kSuiteSize = 32;
  static GlTestContext* context;
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
};
