/*
 * Sets up what the texture tests share. A ResourceArchive zips the given items into data.zip in
 * its own folder, opens that with a Loader and points the core log at Core.log there.
 * OffscreenTarget makes and binds a framebuffer whose pixels can be read back. GlResourceTest
 * makes one GL context per suite and fails each test when there is none.
 */
#include "tests/textures/resource_test_support.h"

#include <GL/glew.h>

#include "app/log.h"
#include "tests/archive/zip_builder.h"

Bytes textFile(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes fixtureFile(const std::string& name) {
  return readBinaryFile(std::string(VV_SOURCE_DIR) + "/tests/textures/fixtures/" + name);
}

ResourceArchive::ResourceArchive(const std::vector<std::pair<std::string, Bytes>>& items) {
  std::vector<ZipEntry> entries;
  for (const auto& item : items) entries.push_back(deflatedEntry(item.first, item.second));
  writeBinaryFile(dir.file("data.zip"), buildZip(entries));
  // The relative name works because the `cwd` member, built before this body runs, has made `dir`
  // the current directory.
  archiveLoader.open("data.zip");
  // Truncated, so each archive's log starts empty; logging is enabled only if the file opened.
  coreLog.stream.open(dir.file("Core.log"), std::ios::out | std::ios::trunc);
  coreLog.enabled = coreLog.stream.is_open();
}

ResourceArchive::~ResourceArchive() {
  coreLog.enabled = false;
  coreLog.stream.close();
}

std::string ResourceArchive::log() {
  // Flushes first, so the read sees every record written so far.
  coreLog.stream.flush();
  return readTextFile(dir.file("Core.log"));
}

bool OffscreenTarget::create(int w, int h) {
  width = w;
  height = h;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  glViewport(0, 0, w, h);
  // Stays bound with the viewport set, so later drawing lands here.
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OffscreenTarget::destroy() {
  if (framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
  }
  // Zeroing makes a second call, such as the destructor's after an explicit destroy, do nothing.
  framebuffer = colour = depth = 0;
}

std::vector<int> OffscreenTarget::pixel(int x, int y) const {
  unsigned char rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

GlTestContext* GlResourceTest::context = nullptr;

void GlResourceTest::SetUpTestSuite() {
  context = new GlTestContext();
  // On failure `context` stays null, so SetUp fails each test.
  if (!context->create(kSuiteSize, kSuiteSize)) {
    delete context;
    context = nullptr;
  }
}

void GlResourceTest::TearDownTestSuite() {
  delete context;
  context = nullptr;
}

// Every run has a display (the suite runs under Xvfb), so a context that
// cannot be made is a fault to report, not a reason to skip.
void GlResourceTest::SetUp() { ASSERT_TRUE(context) << "no GL context (run under Xvfb)"; }
