// The mesh record's invariants and what both file loaders share.
//
// The file formats trust their contents; the draws index the arrays with the
// file's numbers. So a mesh is checked once, when it is loaded, and a file
// that breaks the invariants is refused there, leaving the caller's mesh as it
// was. The checks cost one pass over the indices, at load time only.
#include <new>
#include <sstream>

#include "app/log.h"
#include "resources/load_failure.h"
#include "resources/loader.h"
#include "resources/mesh_file.h"

int checkMesh(const Mesh& mesh, std::string* why) {
  std::ostringstream text;
  size_t vertices = mesh.points.size() / 3;
  if (mesh.points.size() % 3 != 0) {
    text << "points hold " << mesh.points.size() << " floats, not 3 per vertex";
  } else if (mesh.normals.size() != mesh.points.size()) {
    text << "normals hold " << mesh.normals.size() << " floats for " << vertices << " vertices";
  } else if (!mesh.uvs.empty() && mesh.uvs.size() != vertices * 2) {
    text << "uvs hold " << mesh.uvs.size() << " floats for " << vertices << " vertices";
  } else if (mesh.polygons.empty()) {
    text << "no triangles";
  } else if (mesh.polygons.size() % 3 != 0) {
    text << "polygons hold " << mesh.polygons.size() << " indices, not 3 per triangle";
  } else {
    for (size_t i = 0; i < mesh.polygons.size(); ++i) {
      int32_t index = mesh.polygons[i];
      if (index < 0 || (size_t)index >= vertices) {
        text << "index " << index << " at position " << i << " is outside the " << vertices << " vertices";
        break;
      }
    }
  }
  if (text.tellp() == 0) return 0;
  if (why) *why = text.str();
  return 1;
}

int readMeshFile(const std::string& path, Loader& loader, std::vector<char>& bytes) {
  uint32_t size = loader.fileSize(path.c_str());
  if (size == 0) {
    if (coreLog.enabled) coreLog.stream << " file error, size 0" << std::endl;
    noteLoadFailure(path.c_str(), "read");
    return 1;
  }
  bytes.clear();
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    // A damaged directory can claim gigabytes; that must not end the show.
    if (coreLog.enabled) coreLog.stream << " file error, out of memory for " << size << " bytes" << std::endl;
    noteLoadFailure(path.c_str(), "read");
    return 1;
  }
  char* data = bytes.data();
  if (loader.extractFile(path.c_str(), &data) != 0) {
    if (coreLog.enabled) coreLog.stream << "\ndecompression error." << path << std::endl;
    return 1;
  }
  return 0;
}

int acceptMesh(Mesh& mesh, Mesh& parsed, const std::string& path) {
  std::string why;
  if (checkMesh(parsed, &why) != 0) {
    if (coreLog.enabled) coreLog.stream << " file error, " << why << std::endl;
    return 1;
  }
  mesh.points.swap(parsed.points);
  mesh.normals.swap(parsed.normals);
  mesh.uvs.swap(parsed.uvs);
  mesh.polygons.swap(parsed.polygons);
  mesh.textures.swap(parsed.textures);
  mesh.path = path;
  return 0;
}
