// The scene skeleton's shared steps. Loading goes through the show's Loader,
// so failures are logged by the loaders themselves; the pass helpers skip a
// record without a technique, so a scene drawn by a test that loaded nothing
// does no harm.
#include "effects/scene_setup.h"

#include <GL/glew.h>

#include "demo/demo.h"
#include "effects/camera_math.h"
#include "fxruntime/fx.h"
#include "gpu/matrix_stack.h"
#include "resources/loader.h"

int loadSceneShader(ShaderEffect& shader, const char* path) {
  shader.path = path;
  return loadShader(loader, shader) != 0 ? 1 : 0;
}

int loadSceneTexture(GLTexture& texture, const char* path) {
  texture.path = path;
  return loadTexture(loader, texture) != 0 ? 1 : 0;
}

int loadSceneMesh(Mesh& mesh, const char* path) {
  if (loadBinMmf(mesh, path, loader) != 0) return 1;
  uploadMesh(mesh.indexBuffer, mesh.polygons, mesh.points, mesh.normals, GL_STATIC_DRAW, mesh.vertexBuffer,
             mesh.uvs);
  return 0;
}

void setUpProjection(float* projection) {
  const SharedCamera& camera = demo.state.camera;
  gpuMatrixMode(GPU_PROJECTION);
  gpuLoadIdentity();
  perspectiveMatrix(camera.fieldOfView, camera.aspectRatio, camera.nearPlane, camera.farPlane, pi, projection);
  gpuLoadMatrixf(transposeMatrix(projection));
  gpuMatrixMode(GPU_MODELVIEW);
  gpuLoadIdentity();
}

FxPass* applyFirstPass(ShaderEffect& shader) {
  if (!shader.technique) return nullptr;
  FxPass* pass = fxGetFirstPass(shader.technique);
  fxSetPassState(pass);
  return pass;
}

void resetPass(FxPass* pass) {
  if (pass) fxResetPassState(pass);
}
