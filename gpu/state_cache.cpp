// The state cache. Each setter compares with what gpuState says GL holds and
// calls GL only for a difference, so a frame costs no more GL calls than the
// code that sets states every time it draws asked for before.
#include "gpu/state_cache.h"

#include "gpu/capabilities.h"

// The mirror that every setter compares against and then updates after its GL call. Nothing here
// reads GL back: gpuSyncState pushes this into GL, never the reverse.
GpuState gpuState;
// Starts true, so every setter issues its GL call even for an unchanged value until this is set
// false.
bool gpuWriteThrough = true;
// Null until the runtime installs it; each call site checks it before calling.
void (*gpuProgramChanged)() = nullptr;

namespace {

// The index must be 0 to 4. write loops over exactly these five, so a new capability needs an
// entry here, a case in flagOf and a larger loop bound.
GLenum capabilityOf(int index) {
  static const GLenum capabilities[] = {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
  return capabilities[index];
}

// Core entry points where the context has them; GL 2.1 without
// ARB_framebuffer_object has only the EXT ones (same token values).
void bindFramebuffer(GLuint framebuffer) {
  if (gpuCapabilities.coreFramebuffers)
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  else
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
}

// Returns the field of `state` that records `cap`, or nullptr for any other cap. gpuEnable treats
// null as "ignore". write dereferences the result directly, relying on capabilityOf yielding only
// these five caps.
bool* flagOf(GpuState& state, GLenum cap) {
  switch (cap) {
    case GL_BLEND:
      return &state.blend;
    case GL_DEPTH_TEST:
      return &state.depthTest;
    case GL_STENCIL_TEST:
      return &state.stencilTest;
    case GL_CULL_FACE:
      return &state.cullFace;
    case GL_SCISSOR_TEST:
      return &state.scissorTest;
  }
  return nullptr;
}

void setEnabled(GLenum cap, bool on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

// Writes the fields of `wanted` into GL; all of them, or only those that
// differ from gpuState.
void write(const GpuState& wanted, bool all) {
  // A reference, not a copy: each comparison below reads the cache as it was before the final
  // assignment overwrites it.
  GpuState& now = gpuState;
  if (all || wanted.program != now.program) {
    glUseProgram(wanted.program);
    // The callback fires only on a real change, even when `all` forces the glUseProgram. For
    // example, a full write with an unchanged program reissues the call but leaves the runtime's
    // applied pass alone.
    if (wanted.program != now.program && gpuProgramChanged) gpuProgramChanged();
  }
  if (all || wanted.framebuffer != now.framebuffer) bindFramebuffer(wanted.framebuffer);
  if (all || wanted.viewport[0] != now.viewport[0] || wanted.viewport[1] != now.viewport[1] ||
      wanted.viewport[2] != now.viewport[2] || wanted.viewport[3] != now.viewport[3])
    glViewport(wanted.viewport[0], wanted.viewport[1], wanted.viewport[2], wanted.viewport[3]);
  for (int i = 0; i < 5; i++) {
    GLenum cap = capabilityOf(i);
    // The const_cast is needed only because flagOf takes a non-const state; this pointer is only
    // read.
    bool on = *flagOf(const_cast<GpuState&>(wanted), cap);
    if (all || on != *flagOf(now, cap)) setEnabled(cap, on);
  }
  if (all || wanted.blendSource != now.blendSource || wanted.blendDestination != now.blendDestination)
    glBlendFunc(wanted.blendSource, wanted.blendDestination);
  if (all || wanted.depthFunction != now.depthFunction) glDepthFunc(wanted.depthFunction);
  if (all || wanted.depthWrite != now.depthWrite) glDepthMask(wanted.depthWrite ? GL_TRUE : GL_FALSE);
  if (all || wanted.stencilFunction != now.stencilFunction || wanted.stencilReference != now.stencilReference ||
      wanted.stencilValueMask != now.stencilValueMask)
    glStencilFunc(wanted.stencilFunction, wanted.stencilReference, wanted.stencilValueMask);
  if (all || wanted.stencilFail != now.stencilFail || wanted.stencilDepthFail != now.stencilDepthFail ||
      wanted.stencilPass != now.stencilPass)
    glStencilOp(wanted.stencilFail, wanted.stencilDepthFail, wanted.stencilPass);
  if (all || wanted.stencilWriteMask != now.stencilWriteMask) glStencilMask(wanted.stencilWriteMask);
  if (all || wanted.cullFaceMode != now.cullFaceMode) glCullFace(wanted.cullFaceMode);
  if (all || wanted.scissor[0] != now.scissor[0] || wanted.scissor[1] != now.scissor[1] ||
      wanted.scissor[2] != now.scissor[2] || wanted.scissor[3] != now.scissor[3])
    glScissor(wanted.scissor[0], wanted.scissor[1], wanted.scissor[2], wanted.scissor[3]);
  if (all || wanted.colorWrite[0] != now.colorWrite[0] || wanted.colorWrite[1] != now.colorWrite[1] ||
      wanted.colorWrite[2] != now.colorWrite[2] || wanted.colorWrite[3] != now.colorWrite[3])
    glColorMask(wanted.colorWrite[0], wanted.colorWrite[1], wanted.colorWrite[2], wanted.colorWrite[3]);
  // Runs whether or not GL was written, so after a restore the cache equals `saved` field for
  // field.
  now = wanted;
}

}  // namespace

void gpuSyncState() {
  // Whatever GL held, the runtime's applied pass can no longer be trusted.
  if (gpuProgramChanged) gpuProgramChanged();
  // Here `wanted` and `now` are the same object, so every comparison is equal and only `all`
  // causes the writes. The final self-assignment changes nothing.
  write(gpuState, true);
}

// Passes gpuWriteThrough as `all`: while write-through is on, a restore rewrites every field, just
// as each setter writes even unchanged values.
void gpuRestoreState(const GpuState& saved) { write(saved, gpuWriteThrough); }

void gpuUseProgram(GLuint program) {
  // Computed before the cache is updated; afterwards the comparison would always be equal.
  const bool changed = program != gpuState.program;
  if (!changed && !gpuWriteThrough) return;
  glUseProgram(program);
  gpuState.program = program;
  // Runs after GL and the cache both hold the new program, so the runtime sees it as current when
  // it forgets its pass.
  if (changed && gpuProgramChanged) gpuProgramChanged();
}

void gpuBindFramebuffer(GLuint framebuffer) {
  // Every setter follows this pattern: return only when the value matches the cache and
  // write-through is off; otherwise call GL first, then record the value.
  if (framebuffer == gpuState.framebuffer && !gpuWriteThrough) return;
  bindFramebuffer(framebuffer);
  gpuState.framebuffer = framebuffer;
}

void gpuViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  GLint* v = gpuState.viewport;
  if (v[0] == x && v[1] == y && v[2] == width && v[3] == height && !gpuWriteThrough) return;
  glViewport(x, y, width, height);
  v[0] = x;
  v[1] = y;
  v[2] = width;
  v[3] = height;
}

void gpuEnable(GLenum cap, bool on) {
  bool* flag = flagOf(gpuState, cap);
  // An unsupported cap returns before any GL call, even with write-through on, so gpuEnable does
  // nothing for caps outside the five.
  if (!flag || (*flag == on && !gpuWriteThrough)) return;
  setEnabled(cap, on);
  *flag = on;
}

void gpuBlendFunc(GLenum source, GLenum destination) {
  if (gpuState.blendSource == source && gpuState.blendDestination == destination && !gpuWriteThrough) return;
  glBlendFunc(source, destination);
  gpuState.blendSource = source;
  gpuState.blendDestination = destination;
}

void gpuDepthFunc(GLenum function) {
  if (gpuState.depthFunction == function && !gpuWriteThrough) return;
  glDepthFunc(function);
  gpuState.depthFunction = function;
}

void gpuDepthMask(bool write) {
  if (gpuState.depthWrite == write && !gpuWriteThrough) return;
  glDepthMask(write ? GL_TRUE : GL_FALSE);
  gpuState.depthWrite = write;
}

void gpuStencilFunc(GLenum function, GLint reference, GLuint mask) {
  GpuState& s = gpuState;
  if (s.stencilFunction == function && s.stencilReference == reference && s.stencilValueMask == mask &&
      !gpuWriteThrough)
    return;
  glStencilFunc(function, reference, mask);
  s.stencilFunction = function;
  s.stencilReference = reference;
  s.stencilValueMask = mask;
}

void gpuStencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
  GpuState& s = gpuState;
  if (s.stencilFail == fail && s.stencilDepthFail == depthFail && s.stencilPass == pass && !gpuWriteThrough) return;
  glStencilOp(fail, depthFail, pass);
  s.stencilFail = fail;
  s.stencilDepthFail = depthFail;
  s.stencilPass = pass;
}

void gpuStencilMask(GLuint mask) {
  if (gpuState.stencilWriteMask == mask && !gpuWriteThrough) return;
  glStencilMask(mask);
  gpuState.stencilWriteMask = mask;
}

void gpuCullFace(GLenum mode) {
  if (gpuState.cullFaceMode == mode && !gpuWriteThrough) return;
  glCullFace(mode);
  gpuState.cullFaceMode = mode;
}

void gpuScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  GLint* s = gpuState.scissor;
  if (s[0] == x && s[1] == y && s[2] == width && s[3] == height && !gpuWriteThrough) return;
  glScissor(x, y, width, height);
  s[0] = x;
  s[1] = y;
  s[2] = width;
  s[3] = height;
}

void gpuColorMask(bool r, bool g, bool b, bool a) {
  bool* c = gpuState.colorWrite;
  if (c[0] == r && c[1] == g && c[2] == b && c[3] == a && !gpuWriteThrough) return;
  glColorMask(r, g, b, a);
  c[0] = r;
  c[1] = g;
  c[2] = b;
  c[3] = a;
}
