/*
 * Each wrapper asks, on every call, whether gpuCapabilities reports core framebuffers, and calls
 * the core entry point if so, else the EXT one, so callers never branch on the driver. The two
 * delete calls skip a zero name and always leave the name at zero, so deleting twice, or deleting
 * what was never made, does nothing.
 */
#include "demo/framebuffer_calls.h"

#include "gpu/capabilities.h"

static bool core() { return gpuCapabilities.coreFramebuffers; }

void fboGenFramebuffer(GLuint* name) {
  if (core())
    glGenFramebuffers(1, name);
  else
    glGenFramebuffersEXT(1, name);
}

void fboDeleteFramebuffer(GLuint* name) {
  // Zero is never passed to GL here; the name is reset below either way.
  if (*name) {
    if (core())
      glDeleteFramebuffers(1, name);
    else
      glDeleteFramebuffersEXT(1, name);
  }
  *name = 0;
}

GLenum fboCheckStatus() {
  // Reports on whatever framebuffer is bound now, so the caller binds its target first.
  return core() ? glCheckFramebufferStatus(GL_FRAMEBUFFER) : glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
}

// Attaches mip level 0 to the bound framebuffer.
void fboAttachTexture(GLenum attachment, GLuint texture) {
  if (core())
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
  else
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, texture, 0);
}

void fboAttachRenderbuffer(GLenum attachment, GLuint renderbuffer) {
  if (core())
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, renderbuffer);
  else
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, renderbuffer);
}

void fboGenRenderbuffer(GLuint* name) {
  if (core())
    glGenRenderbuffers(1, name);
  else
    glGenRenderbuffersEXT(1, name);
}

void fboDeleteRenderbuffer(GLuint* name) {
  if (*name) {
    if (core())
      glDeleteRenderbuffers(1, name);
    else
      glDeleteRenderbuffersEXT(1, name);
  }
  *name = 0;
}

void fboBindRenderbuffer(GLuint name) {
  if (core())
    glBindRenderbuffer(GL_RENDERBUFFER, name);
  else
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, name);
}

// Sizes the renderbuffer last bound through fboBindRenderbuffer.
void fboRenderbufferStorage(GLenum internalFormat, GLsizei width, GLsizei height) {
  if (core())
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
  else
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, internalFormat, width, height);
}
