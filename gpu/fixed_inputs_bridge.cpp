// The fixed pipeline's inputs, fed from the layer while desktop programs read
// them (gpu/fixed_inputs_bridge.h).
#include "gpu/fixed_inputs_bridge.h"

#include "gpu/capabilities.h"
#include "gpu/matrix_stack.h"
#include "gpu/shader_dialect.h"

// The fixed pipeline is fed only on desktop GL while gpuDesktopFixedInputs is set.
static bool feeding() { return gpuDesktopFixedInputs && !gpuCapabilities.es; }

void gpuFeedFixedMatrices() {
  // Starts at 0 while the matrix version starts at 1, so the first call always copies.
  static unsigned fedVersion = 0;
  if (!feeding() || fedVersion == gpuMatrixVersion()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(gpuProjectionMatrix());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(gpuModelViewMatrix());
  fedVersion = gpuMatrixVersion();
}

void gpuFeedFixedColor(const float* rgba) {
  if (feeding()) glColor4fv(rgba);
}

// The fixed-pipeline pointer calls take byte offsets into the bound array buffer, passed in
// pointer form.
static const void* at(long offset) { return (const void*)(size_t)offset; }

// The vertex array is always enabled; normals, texture coordinates (2 floats) and colours (4
// floats) are enabled only when their offset is 0 or more.
void gpuFeedFixedArrays(GLsizei stride, int positionSize, long position, long normal, long texCoord, long color) {
  if (!feeding()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(positionSize, GL_FLOAT, stride, at(position));
  if (normal >= 0) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, at(normal));
  }
  if (texCoord >= 0) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, at(texCoord));
  }
  if (color >= 0) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, stride, at(color));
  }
}

// Disables all four arrays whichever ones gpuFeedFixedArrays enabled.
void gpuStopFixedArrays() {
  if (!feeding()) return;
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
}
