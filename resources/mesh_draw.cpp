// Mesh upload and drawing: one index buffer and one interleaved vertex buffer
// per uploaded mesh, or the mesh's vectors streamed into the GL layer's
// buffers at each draw (a mesh kept in client memory).
//
// Upload runs during loading and allocates one temporary array of 32 bytes a
// vertex; the draws run every frame and allocate nothing. Buffer objects are
// never deleted: they end with the GL context. The loaders have checked the
// arrays (checkMesh); upload still never reads past a short normal or uv
// array, so a mesh made in code with a mistake in it gives wrong pictures, not
// a crash.
#include <GL/glew.h>

#include <cassert>
#include <cstring>

#include "app/log.h"
#include "gpu/attributes.h"
#include "gpu/fixed_inputs_bridge.h"
#include "gpu/stream_draw.h"
#include "gpu/vertex_feed.h"
#include "resources/mesh.h"

static const size_t kFloatsPerVertex = 8;  // u v, normal x y z, position x y z

static void logBoundBufferSize(GLenum target) {
  GLint size = 0;
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
  if (coreLog.enabled) coreLog.stream << "\tallocated mem size: " << size << " bytes." << std::endl;
}

// Fills the two named buffers from the arrays.
static void fillBuffers(uint32_t indexBuffer, const std::vector<int32_t>& polygons, const std::vector<float>& points,
                        const std::vector<float>& normals, unsigned usage, uint32_t vertexBuffer,
                        const std::vector<float>& uvs) {
  if (coreLog.enabled) coreLog.stream << "uploading polygons.." << std::endl;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(polygons.size() * 4), polygons.data(), usage);
  logBoundBufferSize(GL_ELEMENT_ARRAY_BUFFER);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

  if (coreLog.enabled) coreLog.stream << "uploading vertex streams.." << std::endl;
  size_t vertices = points.size() / 3;
  assert(normals.size() >= vertices * 3 && (uvs.empty() || uvs.size() >= vertices * 2));
  std::vector<float> interleaved(vertices * kFloatsPerVertex, 0.0f);
  for (size_t j = 0; j < vertices; ++j) {
    float* vertex = &interleaved[j * kFloatsPerVertex];
    if (uvs.size() >= 2 * j + 2) std::memcpy(vertex, &uvs[2 * j], 2 * sizeof(float));
    if (normals.size() >= 3 * j + 3) std::memcpy(vertex + 2, &normals[3 * j], 3 * sizeof(float));
    std::memcpy(vertex + 5, &points[3 * j], 3 * sizeof(float));
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(interleaved.size() * sizeof(float)), interleaved.data(), usage);
  std::vector<float>().swap(interleaved);
  logBoundBufferSize(GL_ARRAY_BUFFER);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

int uploadMesh(uint32_t& indexBuffer, const std::vector<int32_t>& polygons, const std::vector<float>& points,
               const std::vector<float>& normals, unsigned usage, uint32_t& vertexBuffer, std::vector<float> uvs) {
  glGenBuffers(1, &indexBuffer);
  glGenBuffers(1, &vertexBuffer);
  fillBuffers(indexBuffer, polygons, points, normals, usage, vertexBuffer, uvs);
  return 0;
}

void unloadMesh(Mesh& mesh) {
  if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
  if (mesh.vertexBuffer) glDeleteBuffers(1, &mesh.vertexBuffer);
  mesh.indexBuffer = mesh.vertexBuffer = 0;
  std::vector<float>().swap(mesh.points);
  std::vector<float>().swap(mesh.normals);
  std::vector<float>().swap(mesh.uvs);
  std::vector<int32_t>().swap(mesh.polygons);
  std::vector<GLTexture>().swap(mesh.textures);
}

int refillMeshBuffers(const Mesh& mesh) {
  if (mesh.indexBuffer == 0 || mesh.vertexBuffer == 0) return 0;
  // Every mesh of the show is uploaded once, for drawing many times.
  fillBuffers(mesh.indexBuffer, mesh.polygons, mesh.points, mesh.normals, GL_STATIC_DRAW, mesh.vertexBuffer,
              mesh.uvs);
  return 0;
}

// The mesh's interleaved vertex (u v, normal, position) feeds the layer's
// generic attributes; while desktop programs read the fixed pipeline's inputs
// the same buffer feeds those too (gpu/fixed_inputs_bridge.h).
void bindMeshBuffers(uint32_t indexBuffer, uint32_t vertexBuffer) {
  const GLsizei stride = (GLsizei)(kFloatsPerVertex * sizeof(float));
  const long uvAt = 0, normalAt = 2 * sizeof(float), positionAt = 5 * sizeof(float);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glEnableVertexAttribArray(GPU_TEXCOORD);
  glVertexAttribPointer(GPU_TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride, (const void*)uvAt);
  glEnableVertexAttribArray(GPU_NORMAL);
  glVertexAttribPointer(GPU_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, (const void*)normalAt);
  glEnableVertexAttribArray(GPU_POSITION);
  glVertexAttribPointer(GPU_POSITION, 3, GL_FLOAT, GL_FALSE, stride, (const void*)positionAt);
  glDisableVertexAttribArray(GPU_COLOR);
  glVertexAttrib4fv(GPU_COLOR, gpuCurrentColor());
  gpuFeedFixedArrays(stride, 3, positionAt, normalAt, uvAt, -1);
}

void drawBoundMeshBuffers(size_t vertexCount, size_t indexCount) {
  // The colour may change between the copies of a run, as the matrix does.
  glVertexAttrib4fv(GPU_COLOR, gpuCurrentColor());
  gpuFeedFixedMatrices();
  glDrawRangeElements(GL_TRIANGLES, 0, (GLuint)vertexCount, (GLsizei)indexCount, GL_UNSIGNED_INT, (const void*)0);
}

void unbindMeshBuffers() {
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisableVertexAttribArray(GPU_POSITION);
  glDisableVertexAttribArray(GPU_NORMAL);
  glDisableVertexAttribArray(GPU_TEXCOORD);
  gpuStopFixedArrays();
}

void drawMeshBuffers(uint32_t indexBuffer, uint32_t vertexBuffer, size_t vertexCount, size_t indexCount) {
  bindMeshBuffers(indexBuffer, vertexBuffer);
  drawBoundMeshBuffers(vertexCount, indexCount);
  unbindMeshBuffers();
}

void drawMesh(const Mesh& mesh) {
  // A text mesh may name textures without having uvs; feeding them from an
  // empty vector would make the driver read from nowhere.
  const size_t vertices = mesh.points.size() / 3;
  bool textured = !mesh.textures.empty() && mesh.uvs.size() >= vertices * 2;
  if (mesh.normals.size() < vertices * 3) return;  // the loaders refuse such a mesh
  gpuStreamDrawMesh(mesh.points.data(), mesh.normals.data(), textured ? mesh.uvs.data() : nullptr, (int)vertices,
                    (const unsigned*)mesh.polygons.data(), (int)mesh.polygons.size());
}
