// Meshes: indexed triangle lists, their two file formats, upload and drawing.
//
//   Mesh plate;
//   if (loadBinMmf(plate, "objects/quib01.mmf", loader)) return 1;
//   uploadMesh(plate.indexBuffer, plate.polygons, plate.points, plate.normals, GL_STATIC_DRAW,
//              plate.vertexBuffer, plate.uvs);
//   ... every frame, with a pass applied:
//   drawMeshBuffers(plate.indexBuffer, plate.vertexBuffer, plate.points.size() / 3, plate.polygons.size());
//
// A mesh that a loader returned with 0 keeps the invariants every draw relies
// on: 3 floats of `points` and of `normals` per vertex, `uvs` empty or 2
// floats per vertex, a non-empty `polygons` with 3 indices per triangle, each
// index below the vertex count. The loaders refuse files that break them
// (result 1, mesh untouched), so a bad file stops its owner's init instead of
// a draw reading out of bounds. Meshes built in code are checked with
// checkMesh by their owner.
//
// The vertex buffer interleaves 32 bytes per vertex: u v (0, 0 without uvs),
// normal x y z, position x y z. The index buffer holds `polygons` unchanged.
// Formats and the archive's meshes: docs/mesh-formats.md.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resources/live_list.h"
#include "resources/texture.h"

class Loader;

// Every mesh alive is on one list, so the preview can find the meshes made
// from a file that changed and load them again in place (reloadMesh).
class Mesh : public LiveListed<Mesh> {
 public:
  std::string path;             // the archive item it was loaded from; empty for a mesh built in code
  uint32_t indexBuffer = 0;     // GL index buffer, when uploaded into these members
  uint32_t vertexBuffer = 0;    // GL interleaved vertex buffer, likewise
  std::vector<float> points;    // x y z per vertex
  std::vector<float> normals;   // x y z per vertex
  std::vector<float> uvs;       // u v per vertex, or empty
  std::vector<int32_t> polygons;  // 3 vertex indices per triangle
  std::vector<GLTexture> textures;  // named by a text file, never loaded; non-empty makes drawMesh feed the uvs
};

// 0 when the arrays keep the invariants above; otherwise 1 and, in *why, what
// is wrong.
int checkMesh(const Mesh& mesh, std::string* why);

// Reads the text mesh "objects/quad.mmf". 0 on success, 1 on failure.
int loadMmf(Mesh& mesh, Loader& loader);
// Reads a binary mesh. 0 on success, 1 on failure.
int loadBinMmf(Mesh& mesh, const std::string& path, Loader& loader);

// Packs a mesh into a new index buffer and a new interleaved vertex buffer and
// writes their names. Always 0. Takes the uvs by value, as callers expect.
int uploadMesh(uint32_t& indexBuffer, const std::vector<int32_t>& polygons, const std::vector<float>& points,
               const std::vector<float>& normals, unsigned usage, uint32_t& vertexBuffer, std::vector<float> uvs);
// Deletes the mesh's buffers (names set to 0) and empties its arrays; path
// kept. For a whole show loaded again: the show keeps its meshes to the end.
void unloadMesh(Mesh& mesh);
// Fills the mesh's buffers again, under the same names, from its arrays; a
// mesh without buffers keeps none. Always 0.
int refillMeshBuffers(const Mesh& mesh);
// Loads the item (named in any letter case, as the archive finds items) again
// into every live mesh loaded from it, arrays and buffers, so every owner
// draws the new one. 0 on success (also when no mesh is loaded from it); 1
// when the file fails the loader's checks, with every mesh unchanged.
// *meshes counts the meshes loaded again.
int reloadMesh(Loader& loader, const std::string& path, int* meshes);
// Draws an uploaded mesh through the GL layer's attribute locations
// (gpu/attributes.h); leaves both buffer bindings at 0 and the arrays off.
void drawMeshBuffers(uint32_t indexBuffer, uint32_t vertexBuffer, size_t vertexCount, size_t indexCount);
// The same split for a run of draws of one mesh with only matrices, uniforms
// or textures changing in between: bind once, draw each copy, unbind once.
// The pixels are those of drawMeshBuffers for every copy; the driver checks
// the vertex arrays once instead of at every draw.
void bindMeshBuffers(uint32_t indexBuffer, uint32_t vertexBuffer);
void drawBoundMeshBuffers(size_t vertexCount, size_t indexCount);
void unbindMeshBuffers();
// Draws a mesh kept in client memory, streamed through the GL layer's buffers
// (gpuStreamDrawMesh); no buffer object may be bound. Feeds the uvs only
// when the mesh has a texture list (and uvs to feed).
void drawMesh(const Mesh& mesh);
