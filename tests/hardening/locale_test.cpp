// A comma-decimal locale changes nothing that is loaded or drawn. The show
// keeps the C locale itself, but a library may switch it, and some read the
// environment's: so the frames are rendered once under "C" and once with the
// C and C++ locales and the environment all set to de_DE.UTF-8, each in a
// child process of its own (the renderer loads once per process), and must be
// the same bytes. The frames span the timeline, so every scene, overlay,
// headline and transition, their meshes, effects and pictures, and the music's
// spectrum take part; the asset build itself is checked the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>
#include <vector>

#include "resources/loader.h"
#include "tests/support/temp_dir.h"
#include "tools/render/offline_renderer.h"

namespace {

const char* const kCommaLocale = "de_DE.UTF-8";
const float kTimes[] = {5.0f, 20.0f, 35.0f, 51.0f, 70.0f, 90.0f, 109.5f, 130.0f, 155.3f, 180.0f, 210.0f, 236.0f};

// Child side: exits 0 after writing every frame's RGBA bytes to `path`.
[[noreturn]] void renderFrames(const char* locale, const std::string& path) {
  setenv("LC_ALL", locale, 1);
  setenv("LANG", locale, 1);
  if (!std::setlocale(LC_ALL, locale)) _exit(3);
  std::locale::global(std::locale(locale));
  OfflineRenderer renderer;
  if (loader.open(VV_BIN_DIR "/data.zip") != 0 || renderer.open(320, 180) != 0 || renderer.load() != 0) _exit(4);
  std::vector<unsigned char> all, rgba;
  for (float t : kTimes) {
    renderer.render(t, &rgba);
    all.insert(all.end(), rgba.begin(), rgba.end());
  }
  renderer.close();
  _exit(writeBinaryFile(path, all) ? 0 : 5);
}

int renderInChild(const char* locale, const std::string& path) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) renderFrames(locale, path);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool commaLocaleInstalled() {
  std::string previous = std::setlocale(LC_ALL, nullptr);
  bool installed = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
  if (installed) installed = std::localeconv()->decimal_point[0] == ',';
  std::setlocale(LC_ALL, previous.c_str());
  return installed;
}

}  // namespace

TEST(CommaDecimalLocale, IsInstalled) {
  EXPECT_TRUE(commaLocaleInstalled()) << kCommaLocale
                                      << " is missing: scripts/install-deps.sh generates it (localedef)";
}

TEST(CommaDecimalLocale, DrawsTheSameFramesAsTheCLocale) {
  ASSERT_TRUE(commaLocaleInstalled());
  TempDir dir;
  ASSERT_EQ(renderInChild("C", dir.file("c.rgba")), 0);
  ASSERT_EQ(renderInChild(kCommaLocale, dir.file("de.rgba")), 0);
  std::vector<unsigned char> plain = readBinaryFile(dir.file("c.rgba"));
  std::vector<unsigned char> comma = readBinaryFile(dir.file("de.rgba"));
  ASSERT_EQ(plain.size(), sizeof kTimes / sizeof kTimes[0] * 320 * 180 * 4);
  ASSERT_EQ(comma.size(), plain.size());
  size_t frameBytes = plain.size() / (sizeof kTimes / sizeof kTimes[0]);
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != comma[i]) {
      ADD_FAILURE() << "the frame at " << kTimes[i / frameBytes] << " s differs first at byte " << i % frameBytes;
      break;
    }
  }
}

TEST(CommaDecimalLocale, BuildsTheSameDataZip) {
  ASSERT_TRUE(commaLocaleInstalled());
  TempDir dir;
  std::string built = dir.file("de.zip");
  std::string command = std::string("LC_ALL=") + kCommaLocale + " LANG=" + kCommaLocale + " " VV_BIN_DIR +
                        "/verivurid-assets --assets " VV_SOURCE_DIR "/assets --out " + built + " > " +
                        dir.file("out.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << readTextFile(dir.file("out.txt"));
  EXPECT_TRUE(readBinaryFile(built) == readBinaryFile(VV_BIN_DIR "/data.zip")) << "data.zip differs under " << kCommaLocale;
}
