// The few procedural draws (full-screen and 2D quads, the veil, the loading
// bar, the wipe cells, rings, a line loop, the readout) stream their vertices
// into one buffer object and draw from it, with a vertex array object where
// the context has one. Vertices are interleaved floats: position, then the
// optional parts in the order texture coordinate, normal, colour.
//
//   const float quad[] = {x0, y0, x1, y0, x1, y1, x0, y1};
//   gpuStreamDraw(GPU_QUADS, quad, 4, 2, 0);
//
// The current colour (gpuColor4f) feeds vertexColor when no colour is
// streamed. Allocates nothing per draw once the buffer has grown to the
// largest draw.
#pragma once
#include <GL/glew.h>

// What a vertex carries besides its position.
enum GpuStreamParts { GPU_STREAM_TEXCOORD2 = 1, GPU_STREAM_NORMAL3 = 2, GPU_STREAM_COLOR4 = 4 };

// GL's primitive modes that both APIs have, plus quads: each four vertices
// become two triangles (0 1 2, 0 2 3), as the fixed pipeline split them.
const GLenum GPU_QUADS = 0x0007;

// positionSize: 2 or 3 floats. `parts` is a mask of GpuStreamParts.
void gpuStreamDraw(GLenum mode, const float* vertices, int vertexCount, int positionSize, unsigned parts);

// Indexed triangles of a mesh kept in client memory: positions and normals
// (3 floats a vertex) and, when not null, texture coordinates (2 floats),
// streamed like the above together with the indices.
void gpuStreamDrawMesh(const float* positions, const float* normals, const float* texCoords, int vertexCount,
                       const unsigned* indices, int indexCount);

// Releases the stream buffers and vertex array (before the context goes).
void gpuReleaseStream();
