// While desktop programs read the fixed pipeline's inputs
// (gpuDesktopFixedInputs), draws through the layer feed those inputs too: the
// layer's matrices are copied into GL's stacks, the current colour into
// glColor, and mesh and stream arrays are pointed at both the generic
// attributes and the fixed pipeline's arrays. Code outside the layer that
// still uses GL's stacks (glPushMatrix around a draw) then works on the
// layer's matrices. Everything here goes when the flag does.
#pragma once
#include <GL/glew.h>

// Copies the current matrices into GL's stacks when they changed since the
// last copy (and the flag is on; on ES nothing).
void gpuFeedFixedMatrices();
// Points the fixed pipeline's vertex, normal and texture-coordinate arrays at
// the bound buffer as well (stride and offsets in bytes; an offset < 0: no
// such array), or disables them again.
// glColor4fv, for programs that read gl_Color.
void gpuFeedFixedColor(const float* rgba);
void gpuFeedFixedArrays(GLsizei stride, int positionSize, long position, long normal, long texCoord, long color);
void gpuStopFixedArrays();
