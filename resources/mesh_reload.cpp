// Loading a changed mesh file again into the meshes already made from it.
// The owners keep their Mesh members and buffer names and read the counts
// from the arrays at every draw, so filling both in place is the whole swap.
#include <vector>

#include "resources/loader.h"
#include "resources/mesh.h"

// The text mesh has its own loader; every other mesh item is binary.
static int loadMeshItem(Loader& loader, const std::string& path, Mesh& mesh) {
  return sameItemName(path, "objects/quad.mmf") ? loadMmf(mesh, loader) : loadBinMmf(mesh, path, loader);
}

int reloadMesh(Loader& loader, const std::string& path, int* meshes) {
  *meshes = 0;
  std::vector<Mesh*> owners;
  for (Mesh* mesh = Mesh::firstLive(); mesh; mesh = mesh->nextLive)
    if (sameItemName(mesh->path, path)) owners.push_back(mesh);
  if (owners.empty()) return 0;
  Mesh fresh;
  if (loadMeshItem(loader, owners[0]->path, fresh) != 0) return 1;
  for (Mesh* mesh : owners) {
    mesh->points = fresh.points;
    mesh->normals = fresh.normals;
    mesh->uvs = fresh.uvs;
    mesh->polygons = fresh.polygons;
    mesh->textures = fresh.textures;
    refillMeshBuffers(*mesh);
  }
  *meshes = (int)owners.size();
  return 0;
}
