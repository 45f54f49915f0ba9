// Twenty whole reloads in a row free the old show each time: the GL objects
// alive (texture, buffer, framebuffer and program names), the
// effect runtime's live effects and the resident memory stay flat from the
// second reload to the twentieth. A kind of object the unload forgets grows
// by its count at every reload.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

// Under AddressSanitizer the memory figure is the heap in use, which leaves
// out the freed blocks its quarantine keeps (up to 256 MiB, more of them the
// larger the blocks a reload frees); resident memory would count those.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VV_HEAP_IN_USE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VV_HEAP_IN_USE 1
#endif
#ifdef VV_HEAP_IN_USE
#include <sanitizer/allocator_interface.h>
#endif

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/screen.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "fxruntime/fx.h"
#include "resources/loader.h"
#include "tests/support/temp_dir.h"
#include "tools/preview/preview_session.h"

namespace {

const int width = 160, height = 90;
const int reloads = 20;
// Names are handed out from 1 upwards and a show holds a few hundred; far
// more than twenty leaking reloads would reach.
const GLuint highestName = 1u << 16;

bool isTexture(GLuint name) { return glIsTexture(name) == GL_TRUE; }
bool isBuffer(GLuint name) { return glIsBuffer(name) == GL_TRUE; }
bool isFramebuffer(GLuint name) { return glIsFramebufferEXT(name) == GL_TRUE; }
bool isProgram(GLuint name) { return glIsProgram(name) == GL_TRUE; }

struct ObjectKind {
  const char* name;
  bool (*alive)(GLuint name);
};
const ObjectKind glKinds[] = {
    {"texture", isTexture}, {"buffer", isBuffer}, {"framebuffer", isFramebuffer}, {"program", isProgram},
};
const int kindCount = sizeof glKinds / sizeof glKinds[0];

// What is alive after one reload.
struct LiveCounts {
  int gl[kindCount] = {};
  int effects = 0;
  long residentKiB = 0;
};

LiveCounts countLive() {
  LiveCounts counts;
  for (int k = 0; k < kindCount; ++k)
    for (GLuint name = 1; name <= highestName; ++name)
      if (glKinds[k].alive(name)) ++counts.gl[k];
  counts.effects = fxGetEffectCount(screen.cgContext);
  // Free pages the allocator still holds go back first: what stays resident
  // is then what is in use, not how the software rasterizer's threads
  // happened to scatter their blocks over the allocator's arenas.
  malloc_trim(0);
  long size = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  counts.residentKiB = resident * (sysconf(_SC_PAGESIZE) / 1024);
#ifdef VV_HEAP_IN_USE
  counts.residentKiB = (long)(__sanitizer_get_current_allocated_bytes() / 1024);
#endif
  return counts;
}

TEST(PreviewUnload, TwentyWholeReloadsKeepLiveObjectsAndMemoryFlat) {
  TempDir folder;
  PreviewSession session;
  session.archivePath = folder.file("data.zip");
  ASSERT_EQ(std::system(("cp '" VV_BIN_DIR "/data.zip' '" + session.archivePath + "'").c_str()), 0);
  screen.outputType = OutputNoSound;
  ASSERT_EQ(loader.open(session.archivePath.c_str()), 0);
  ASSERT_EQ(session.open(width, height, ""), 0);
  ASSERT_EQ(sound.init(), 0);
  session.renderer.fps = 10;  // each reload runs the fixed clock through the show once
  session.showReadout = false;

  LiveCounts second, last;
  for (int i = 1; i <= reloads; ++i) {
    ASSERT_EQ(session.reloadShow(i % 2 == 0), 0) << "reload " << i << ": " << session.problem;
    // A frame drawn each time, so whatever drawing makes on first use is
    // made by every show.
    session.seek(155.0);
    session.drawShowFrame();
    if (i == 2) second = countLive();
    if (i == reloads) last = countLive();
  }
  for (int k = 0; k < kindCount; ++k) {
    EXPECT_GT(second.gl[k], 0) << glKinds[k].name << ": the show holds none, so the count proves nothing";
    EXPECT_EQ(last.gl[k], second.gl[k]) << glKinds[k].name << " objects alive after reload 2 and " << reloads;
  }
  EXPECT_GT(second.effects, 0);
  EXPECT_EQ(last.effects, second.effects) << "live effects after reload 2 and " << reloads;
  // A show's textures and buffers live in this process's memory under
  // software GL, the pictures alone over a hundred megabytes a show. The
  // allowance is the allocators' own drift: under 4 MiB here, and the heap in
  // use under AddressSanitizer drifts less.
  const long allowanceKiB = 16384;
  EXPECT_LE(last.residentKiB - second.residentKiB, allowanceKiB)
      << "memory " << second.residentKiB << " KiB after reload 2, " << last.residentKiB << " KiB after "
      << reloads;
  std::printf("live after reload 2 / %d: textures %d/%d, buffers %d/%d, framebuffers %d/%d, "
              "programs %d/%d, effects %d/%d, memory %ld/%ld KiB\n",
              reloads, second.gl[0], last.gl[0], second.gl[1], last.gl[1], second.gl[2], last.gl[2],
              second.gl[3], last.gl[3], second.effects, last.effects, second.residentKiB, last.residentKiB);
  if (sound.ready) sound.stop();
  session.close();
}

}  // namespace
