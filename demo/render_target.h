// RenderTarget: an offscreen framebuffer with one RGBA8 colour texture, and the
// depth render buffer. The compositing captures finished images into these and
// renders the bloom's small passes into them.
//
// Binding idiom, used everywhere here: look up which framebuffer is bound (in
// the state cache, gpu/state_cache.h, never by asking GL), bind the target
// only if it is not, do the work, and if the target is still bound, bind the
// window's framebuffer (0) again. So after create, checkStatus and
// attachDepth the window is current; `bind` is the first half alone.
#pragma once
#include <GL/glew.h>

#include <cstdint>

class RenderTarget {
 public:
  GLuint framebuffer = 0;  // 0 until created
  GLuint texture = 0;      // the colour attachment
  int32_t width = 0;       // pixels
  int32_t height = 0;

  // Always 0: generates the framebuffer and the texture and attaches it.
  int create(int32_t width, int32_t height);
  // 0 when the framebuffer is usable (or reports a status nobody knows),
  // otherwise the status code. Writes the "fbo N status: ..." line to the log.
  int checkStatus();
  // The same question without a log line: can the target be drawn into now?
  bool isComplete();
  // Attaches the render buffer as depth, and as stencil too when it is a
  // packed depth and stencil buffer; 0 detaches.
  void attachDepth(GLuint renderbuffer, bool withStencil = false);
  // Leaves the target's framebuffer current.
  void bind();
  // Copies the viewport area of the back buffer into the texture; the window's
  // framebuffer must be current.
  void capture();
  // Deletes the framebuffer and its texture while the GL context exists.
  void release();
};

// The text after "fbo N" for a framebuffer status (" status: complete", ...),
// or null for a status outside the table.
const char* framebufferStatusText(GLenum status);

// 0 = created into name, 1 = larger than the driver allows (logged, nothing made).
// withStencil makes it GL_DEPTH24_STENCIL8 instead of GL_DEPTH_COMPONENT24.
int createDepthBuffer(int32_t width, int32_t height, GLuint& name, bool withStencil = false);
