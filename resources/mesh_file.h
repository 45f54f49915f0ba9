// The mesh file readers' cores, over bytes already in memory: the Loader
// wrappers (loadMmf, loadBinMmf) and the tests use them.
#pragma once
#include <cstddef>
#include <string>

#include "resources/mesh.h"

// Longest text line kept; the rest of a longer line is dropped.
const size_t kMmfLineLength = 255;

// Fills the arrays of `out` (which must start empty) from the tagged text
// format. `line` is scratch space of kMmfLineLength + 1 bytes. Never fails:
// what does not scan is skipped; checkMesh decides whether the result is usable.
void parseMmfText(const char* text, size_t size, char* line, Mesh& out);

// Fills the arrays of `out` (which must start empty) from the binary format.
// 0 on success; 1 with the cause in *why when the header is short, a block
// lies outside the file or a length is not a multiple of 4.
int parseBinMmf(const unsigned char* bytes, size_t size, Mesh& out, std::string* why);

// Shared by both loaders: reads the whole item into `bytes` with the loaders'
// log lines; 0 on success, 1 after logging the failure.
int readMeshFile(const std::string& path, Loader& loader, std::vector<char>& bytes);
// Moves the parsed arrays into `mesh` and names it after `path` when
// checkMesh accepts them (0), or logs why not and leaves `mesh` untouched (1).
// Buffer names are not touched.
int acceptMesh(Mesh& mesh, Mesh& parsed, const std::string& path);
