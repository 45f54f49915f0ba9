// The stream helper: one buffer object that grows to the largest draw and is
// orphaned before each write, so the driver never waits for the GPU to finish
// reading the previous draw's vertices.
#include "gpu/stream_draw.h"

#include <vector>

#include "gpu/attributes.h"
#include "gpu/capabilities.h"
#include "gpu/fixed_inputs_bridge.h"
#include "gpu/vertex_feed.h"

namespace {

GLuint buffer = 0, indexBuffer = 0;
GLuint vertexArray = 0;
// Byte sizes used for each orphaning glBufferData. They only grow: a 96-byte draw followed by a
// 64-byte draw allocates 96 bytes both times.
GLsizeiptr capacity = 0, indexCapacity = 0;
// Kept across calls so the split allocates only when a draw has more quads than any earlier one.
std::vector<float> triangles;  // quads split into triangles, reused

// Quads a b c d become the triangles a b c and a c d.
const float* splitQuads(const float* vertices, int* vertexCount, int stride) {
  // Vertices past a multiple of four are dropped: 10 vertices give 2 quads, which become 12
  // vertices.
  const int quads = *vertexCount / 4;
  triangles.resize((size_t)quads * 6 * stride);
  static const int corners[6] = {0, 1, 2, 0, 2, 3};
  float* out = triangles.data();
  for (int q = 0; q < quads; q++)
    for (int corner : corners) {
      const float* in = vertices + (size_t)(q * 4 + corner) * stride;
      for (int i = 0; i < stride; i++) *out++ = in[i];
    }
  *vertexCount = quads * 6;
  return triangles.data();
}

// Stride and offset are in floats and are converted to bytes here. The offset is passed as a
// pointer into the bound GL_ARRAY_BUFFER.
void pointAt(GLuint attribute, int size, int stride, int offset) {
  glEnableVertexAttribArray(attribute);
  glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride * (int)sizeof(float),
                        (const void*)(size_t)(offset * sizeof(float)));
}

}  // namespace

void gpuStreamDraw(GLenum mode, const float* vertices, int vertexCount, int positionSize, unsigned parts) {
  // Returns before any GL call, so nothing is created or bound.
  if (vertexCount <= 0) return;
  // The stride is in floats. For example, a 2-float position with texture coordinate and colour
  // gives 2 + 2 + 4 = 8.
  const int stride = positionSize + (parts & GPU_STREAM_TEXCOORD2 ? 2 : 0) + (parts & GPU_STREAM_NORMAL3 ? 3 : 0) +
                     (parts & GPU_STREAM_COLOR4 ? 4 : 0);
  if (mode == GPU_QUADS) {
    vertices = splitQuads(vertices, &vertexCount, stride);
    mode = GL_TRIANGLES;
    // A quads draw with fewer than four vertices ends up with 0 vertices and draws nothing.
    if (vertexCount == 0) return;
  }
  const bool arrays = gpuCapabilities.vertexArrayObjects;
  if (!buffer) glGenBuffers(1, &buffer);
  if (arrays && !vertexArray) glGenVertexArrays(1, &vertexArray);
  if (arrays) glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizeiptr bytes = (GLsizeiptr)vertexCount * stride * (GLsizeiptr)sizeof(float);
  if (bytes > capacity) capacity = bytes;
  // Passing null orphans the old storage at the full capacity; the copy below fills only the first
  // `bytes`.
  glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);

  const int bytes4 = (int)sizeof(float);
  const int texCoordAt = parts & GPU_STREAM_TEXCOORD2 ? positionSize : -1;
  const int normalAt = parts & GPU_STREAM_NORMAL3 ? positionSize + (texCoordAt >= 0 ? 2 : 0) : -1;
  // Colour is always last, so it sits four floats before the stride. For example, a 3-float
  // position with all parts gives stride 12: texture coordinate at 3, normal at 5, colour at 8.
  const int colorAt = parts & GPU_STREAM_COLOR4 ? stride - 4 : -1;
  gpuFeedFixedArrays(stride * bytes4, positionSize, 0, normalAt < 0 ? -1 : normalAt * bytes4,
                     texCoordAt < 0 ? -1 : texCoordAt * bytes4, colorAt < 0 ? -1 : colorAt * bytes4);
  gpuFeedFixedMatrices();

  int offset = 0;
  pointAt(GPU_POSITION, positionSize, stride, offset);
  offset += positionSize;
  if (parts & GPU_STREAM_TEXCOORD2) {
    pointAt(GPU_TEXCOORD, 2, stride, offset);
    offset += 2;
  } else {
    // Disabled so an array enabled by an earlier draw cannot feed this attribute.
    glDisableVertexAttribArray(GPU_TEXCOORD);
  }
  if (parts & GPU_STREAM_NORMAL3) {
    pointAt(GPU_NORMAL, 3, stride, offset);
    offset += 3;
  } else {
    glDisableVertexAttribArray(GPU_NORMAL);
  }
  if (parts & GPU_STREAM_COLOR4)
    pointAt(GPU_COLOR, 4, stride, offset);
  else
    gpuFeedCurrentColor();

  glDrawArrays(mode, 0, vertexCount);
  gpuStopFixedArrays();

  // Code that still draws from client memory must find no buffer bound and,
  // without vertex array objects, no array of ours left enabled.
  if (arrays) {
    glBindVertexArray(0);
  } else {
    // Without a vertex array object, attribute enables are global state and must be undone here.
    for (GLuint attribute = 0; attribute < GPU_ATTRIBUTE_COUNT; attribute++) glDisableVertexAttribArray(attribute);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void gpuStreamDrawMesh(const float* positions, const float* normals, const float* texCoords, int vertexCount,
                       const unsigned* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  const bool arrays = gpuCapabilities.vertexArrayObjects;
  if (!buffer) glGenBuffers(1, &buffer);
  if (!indexBuffer) glGenBuffers(1, &indexBuffer);
  if (arrays && !vertexArray) glGenVertexArrays(1, &vertexArray);
  if (arrays) glBindVertexArray(vertexArray);
  // Positions, then normals, then texture coordinates, each a block.
  const GLsizeiptr block3 = (GLsizeiptr)vertexCount * 3 * (GLsizeiptr)sizeof(float);
  const GLsizeiptr block2 = texCoords ? (GLsizeiptr)vertexCount * 2 * (GLsizeiptr)sizeof(float) : 0;
  // Positions and normals are always uploaded, and normals sit right after positions. For example,
  // 100 vertices with texture coordinates give 1200 + 1200 + 800 = 3200 bytes, with normals at
  // byte 1200 and texture coordinates at byte 2400.
  const GLsizeiptr bytes = 2 * block3 + block2;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = bytes;
  glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, block3, positions);
  glBufferSubData(GL_ARRAY_BUFFER, block3, block3, normals);
  if (texCoords) glBufferSubData(GL_ARRAY_BUFFER, 2 * block3, block2, texCoords);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const GLsizeiptr indexBytes = (GLsizeiptr)indexCount * (GLsizeiptr)sizeof(unsigned);
  if (indexBytes > indexCapacity) indexCapacity = indexBytes;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCapacity, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, indices);

  glEnableVertexAttribArray(GPU_POSITION);
  glVertexAttribPointer(GPU_POSITION, 3, GL_FLOAT, GL_FALSE, 0, (const void*)0);
  glEnableVertexAttribArray(GPU_NORMAL);
  glVertexAttribPointer(GPU_NORMAL, 3, GL_FLOAT, GL_FALSE, 0, (const void*)(size_t)block3);
  if (texCoords) {
    glEnableVertexAttribArray(GPU_TEXCOORD);
    glVertexAttribPointer(GPU_TEXCOORD, 2, GL_FLOAT, GL_FALSE, 0, (const void*)(size_t)(2 * block3));
  } else {
    glDisableVertexAttribArray(GPU_TEXCOORD);
  }
  glDisableVertexAttribArray(GPU_COLOR);
  // Colour comes from a disabled array as a constant attribute value, the current gpuColor4f
  // colour.
  glVertexAttrib4fv(GPU_COLOR, gpuCurrentColor());
  // Each fixed array reads its own block: a stride of 0 is tightly packed.
  gpuFeedFixedArrays(0, 3, 0, (long)block3, texCoords ? (long)(2 * block3) : -1, -1);
  gpuFeedFixedMatrices();

  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, (const void*)0);
  gpuStopFixedArrays();

  if (arrays) {
    glBindVertexArray(0);
  } else {
    for (GLuint attribute = 0; attribute < GPU_ATTRIBUTE_COUNT; attribute++) glDisableVertexAttribArray(attribute);
    // The element buffer is unbound only here; with a vertex array object the binding belongs to
    // vertexArray and is left there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  // The array-buffer binding is not part of vertex array state, so it is cleared in both cases.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void gpuReleaseStream() {
  if (buffer) glDeleteBuffers(1, &buffer);
  if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
  if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  buffer = indexBuffer = vertexArray = 0;
  // Zeroing the capacities makes the next draw allocate its new buffers at that draw's own size.
  capacity = indexCapacity = 0;
}
