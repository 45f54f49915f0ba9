// Mesh upload and drawing: one index buffer and one interleaved vertex buffer
// per uploaded mesh, or client arrays straight from the mesh's vectors.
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

void bindMeshBuffers(uint32_t indexBuffer, uint32_t vertexBuffer) {
  const GLsizei stride = (GLsizei)(kFloatsPerVertex * sizeof(float));
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glTexCoordPointer(2, GL_FLOAT, stride, (const void*)0);
  glNormalPointer(GL_FLOAT, stride, (const void*)(2 * sizeof(float)));
  glVertexPointer(3, GL_FLOAT, stride, (const void*)(5 * sizeof(float)));
}

void drawBoundMeshBuffers(size_t vertexCount, size_t indexCount) {
  glDrawRangeElements(GL_TRIANGLES, 0, (GLuint)vertexCount, (GLsizei)indexCount, GL_UNSIGNED_INT, (const void*)0);
}

void unbindMeshBuffers() {
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void drawMeshBuffers(uint32_t indexBuffer, uint32_t vertexBuffer, size_t vertexCount, size_t indexCount) {
  bindMeshBuffers(indexBuffer, vertexBuffer);
  drawBoundMeshBuffers(vertexCount, indexCount);
  unbindMeshBuffers();
}

void drawMesh(const Mesh& mesh) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  // A text mesh may name textures without having uvs; pointing the array at
  // an empty vector would make the driver read from nowhere.
  bool textured = !mesh.textures.empty() && !mesh.uvs.empty();
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.uvs.data());
  }
  glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
  glVertexPointer(3, GL_FLOAT, 0, mesh.points.data());
  glDrawElements(GL_TRIANGLES, (GLsizei)mesh.polygons.size(), GL_UNSIGNED_INT, mesh.polygons.data());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
