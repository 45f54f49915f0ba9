// The GL state the frame path changes, owned here: the current program, the
// bound framebuffer, the viewport, blending, depth, stencil, culling and the
// colour mask. Every change goes through these calls, which skip what GL
// already holds, so nothing on the frame path asks GL with glGet* and nothing
// needs glPushAttrib/glPopAttrib: code that must leave the state as it found
// it saves a GpuState and restores it.
//
//   GpuState saved = gpuState;   // a plain copy
//   gpuViewport(0, 0, w, h); gpuEnable(GL_BLEND, true); ...
//   gpuRestoreState(saved);
//
// The effect runtime sets its passes' programs and render states through the
// same calls, so a pass it believes applied is one GL still has: code that
// changes the program behind its back goes through gpuUseProgram, which
// forgets the applied pass.
#pragma once
#include <GL/glew.h>

class GpuState {
 public:
  GLuint program = 0;
  GLuint framebuffer = 0;  // the draw framebuffer; 0 is the window
  GLint viewport[4] = {0, 0, 0, 0};
  bool blend = false;
  GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
  bool depthTest = false;
  GLenum depthFunction = GL_LESS;
  bool depthWrite = true;
  bool stencilTest = false;
  GLenum stencilFunction = GL_ALWAYS;
  GLint stencilReference = 0;
  GLuint stencilValueMask = ~0u;
  GLenum stencilFail = GL_KEEP, stencilDepthFail = GL_KEEP, stencilPass = GL_KEEP;
  GLuint stencilWriteMask = ~0u;
  bool cullFace = false;
  GLenum cullFaceMode = GL_BACK;
  bool scissorTest = false;
  GLint scissor[4] = {0, 0, 0, 0};
  bool colorWrite[4] = {true, true, true, true};
};

// What GL holds now (on the context that is current).
extern GpuState gpuState;

// While code outside the layer still changes these states with direct GL
// calls, the cache cannot know what GL holds: every setter then writes GL
// even when gpuState already has the value (the cache still follows every
// change). False once every change goes through the layer, so unchanged
// values cost nothing.
extern bool gpuWriteThrough;

// After a context is made current, or after code outside the cache (a test,
// a library) changed GL: writes every field of gpuState into GL, so the two
// agree again.
void gpuSyncState();
// Writes into GL only the fields of `saved` that differ from gpuState.
void gpuRestoreState(const GpuState& saved);

void gpuUseProgram(GLuint program);
void gpuBindFramebuffer(GLuint framebuffer);
void gpuViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// cap: GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_SCISSOR_TEST.
void gpuEnable(GLenum cap, bool on);
void gpuBlendFunc(GLenum source, GLenum destination);
void gpuDepthFunc(GLenum function);
void gpuDepthMask(bool write);
void gpuStencilFunc(GLenum function, GLint reference, GLuint mask);
void gpuStencilOp(GLenum fail, GLenum depthFail, GLenum pass);
void gpuStencilMask(GLuint mask);
void gpuCullFace(GLenum mode);
void gpuScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void gpuColorMask(bool r, bool g, bool b, bool a);

// Called by gpuUseProgram when the program changes, so the effect runtime
// forgets the pass it believes applied. The runtime installs it.
extern void (*gpuProgramChanged)();
