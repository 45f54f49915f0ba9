// Offscreen framebuffers for the captures and the bloom, and the depth render
// buffer.
//
// The Demo owns the five targets and the render buffer; they are made once by
// the render set-up and released by Demo::releaseGl while the context still
// exists (their textures go with the context). A framebuffer the driver calls
// incomplete is reported in the log and stops the loading; a status the table
// does not know is logged with its number and accepted, since some drivers
// return codes of later extensions for framebuffers that work.
#include "demo/render_target.h"

#include "app/log.h"
#include "app/screen.h"
#include "demo/framebuffer_calls.h"
#include "demo/viewport.h"
#include "gpu/state_cache.h"

namespace {
struct StatusText {
  GLenum status;
  const char* text;
};

const StatusText statusTexts[] = {
    {GL_FRAMEBUFFER_COMPLETE_EXT, " status: complete"},
    {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, " status: incomplete_attachment"},
    {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, " status: incomplete_missing_attachment"},
    {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, " status: incomplete_dimensions"},
    {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, " status: incomplete_formats"},
    {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, " status: incomplete_draw_buffer"},
    {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, " status: incomplete_read_buffer"},
    {GL_FRAMEBUFFER_UNSUPPORTED_EXT, " status: unsupported"},
};

// The second half of the binding idiom. The state cache knows the binding:
// nothing here asks GL.
void unbindIfStill(GLuint framebuffer) {
  if (gpuState.framebuffer == framebuffer) gpuBindFramebuffer(0);
}
}  // namespace

const char* framebufferStatusText(GLenum status) {
  for (const StatusText& entry : statusTexts)
    if (entry.status == status) return entry.text;
  return nullptr;
}

void RenderTarget::bind() {
  if (gpuState.framebuffer != framebuffer) gpuBindFramebuffer(framebuffer);
}

int RenderTarget::create(int32_t w, int32_t h) {
  fboGenFramebuffer(&framebuffer);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  bind();
  fboAttachTexture(GL_COLOR_ATTACHMENT0, texture);
  unbindIfStill(framebuffer);
  width = w;
  height = h;
  return 0;
}

int RenderTarget::checkStatus() {
  bind();
  GLenum status = fboCheckStatus();
  unbindIfStill(framebuffer);
  const char* text = framebufferStatusText(status);
  if (coreLog.enabled) {
    coreLog.stream << "fbo " << (unsigned)framebuffer;
    if (text)
      coreLog.stream << text << "\n";
    else
      coreLog.stream << " status: unknown, code: " << (int)status << "\n";
    coreLog.stream.flush();
  }
  if (!text || status == GL_FRAMEBUFFER_COMPLETE_EXT) return 0;
  return (int)status;
}

bool RenderTarget::isComplete() {
  bind();
  GLenum status = fboCheckStatus();
  unbindIfStill(framebuffer);
  return status == GL_FRAMEBUFFER_COMPLETE_EXT;
}

void RenderTarget::attachDepth(GLuint renderbuffer, bool withStencil) {
  bind();
  fboAttachRenderbuffer(GL_DEPTH_ATTACHMENT, renderbuffer);
  if (withStencil) fboAttachRenderbuffer(GL_STENCIL_ATTACHMENT, renderbuffer);
  unbindIfStill(framebuffer);
}

void RenderTarget::capture() {
  if (!texture) return;  // never created: nothing to copy into
  Viewport viewport = showViewport(screen.width, screen.height);
  glBindTexture(GL_TEXTURE_2D, texture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport.x, viewport.y, width, height);
}

void RenderTarget::release() {
  fboDeleteFramebuffer(&framebuffer);
  if (texture) glDeleteTextures(1, &texture);
  texture = 0;
}

int createDepthBuffer(int32_t width, int32_t height, GLuint& name, bool withStencil) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &max);
  if ((uint32_t)width > (uint32_t)max || (uint32_t)height > (uint32_t)max) {
    if (coreLog.enabled) {
      coreLog.stream << "RenderBuffer error, max size is: " << max << "\n";
      coreLog.stream.flush();
    }
    return 1;
  }
  fboGenRenderbuffer(&name);
  // Only loading binds render buffers, and it leaves none bound.
  fboBindRenderbuffer(name);
  fboRenderbufferStorage(withStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width, height);
  fboBindRenderbuffer(0);
  return 0;
}
