// Framebuffer and render buffer objects through the core entry points where
// the context has them (ES 3.0, GL 3.0, ARB_framebuffer_object), else through
// EXT_framebuffer_object's, which a GL 2.1 driver may offer alone. Both take
// the same enumerant values. Binding a framebuffer goes through the state
// cache (gpuBindFramebuffer), which remembers it.
#pragma once
#include <GL/glew.h>

void fboGenFramebuffer(GLuint* name);
void fboDeleteFramebuffer(GLuint* name);  // and sets it to 0
GLenum fboCheckStatus();
void fboAttachTexture(GLenum attachment, GLuint texture);
void fboAttachRenderbuffer(GLenum attachment, GLuint renderbuffer);
void fboGenRenderbuffer(GLuint* name);
void fboDeleteRenderbuffer(GLuint* name);  // and sets it to 0
void fboBindRenderbuffer(GLuint name);
void fboRenderbufferStorage(GLenum internalFormat, GLsizei width, GLsizei height);
