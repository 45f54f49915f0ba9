// The shared meshes of data.zip: the full-screen quad (text format), the
// environment cube and the text plate (binary). What each one is: the
// builders in mesh_shapes.cpp and docs/mesh-formats.md.
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/meshes/mesh_shapes.h"

static int addSharedMeshes(AssetContext& context) {
  context.addText("objects/quad.mmf", writeMmfText(makeViewportQuad()));
  context.add("objects/cube_env100out.mmf", writeMmfBinary(makeEnvironmentCube()));
  context.add("objects/quib01.mmf", writeMmfBinary(makeTextPlate()));
  return 0;
}

static AssetRegistrar registrar("meshes", addSharedMeshes);
