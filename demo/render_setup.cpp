// The render set-up: fixed-function defaults for the whole show, the 16:9
// viewport (viewport.h) with its perspective projection, the five offscreen
// targets with the depth buffer, and the three assets every frame needs (the
// full-screen quad, the environment cube, the wipe mask).
//
// Runs once, from Demo::init after the scenes loaded. A framebuffer the driver
// calls incomplete, or a missing asset, returns 1 and stops the loading; the
// log and the loaders say why. A depth buffer beyond the driver's limit, or
// targets the driver will not draw into with it, are only logged: the frames
// then take the window path (Demo::drawIntoTargets).
#include <cmath>

#include "app/screen.h"
#include "demo/demo.h"
#include "demo/framebuffer_calls.h"
#include "demo/viewport.h"
#include "gpu/capabilities.h"
#include "resources/loader.h"

int Demo::initRendering() {
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_BLEND);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  // Cube-map look-ups filter across the faces' edges, as ES 3.0 and WebGL 2
  // always do: the sky's blurred look-ups (a mip bias of 3 to 5) would
  // otherwise show the cube's seams, and only on desktop GL.
  if (!gpuCapabilities.es && gpuCapabilities.seamlessCubeMaps) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);

  Viewport viewport = showViewport(screen.width, screen.height);
  SharedCamera& camera = state.camera;
  screen.viewportWidth = viewport.width;
  screen.viewportHeight = viewport.height;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  camera.aspectRatio = (float)viewport.width / (float)viewport.height;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  float angle = camera.fieldOfView * 3.1415927f / 360.0f;
  float h = (float)std::tan(angle) * camera.nearPlane;
  glFrustum(-h * camera.aspectRatio, h * camera.aspectRatio, -h, h, camera.nearPlane, camera.farPlane);

  RenderTarget* fullSize[] = {&frameCopy, &outgoingCopy, &incomingCopy};
  for (RenderTarget* target : fullSize) {
    target->create(viewport.width, viewport.height);
    if (target->checkStatus() != 0) return 1;
  }
  RenderTarget* quarterSize[] = {&bloomTargetA, &bloomTargetB};
  for (RenderTarget* target : quarterSize) {
    target->create(viewport.width / 4, viewport.height / 4);
    if (target->checkStatus() != 0) return 1;
  }
  glGetIntegerv(GL_SAMPLES, &windowSamples);
  // The depth buffer carries a stencil where the driver offers one packed with
  // it: a wipe then draws each scene only where it shows (WipeMask). A driver
  // that refuses the pair gets the plain depth buffer.
  targetsHaveDepth = false;
  targetsHaveStencil = false;
  for (bool stencil : {true, false}) {
    if (stencil && !gpuCapabilities.coreFramebuffers && !GLEW_EXT_packed_depth_stencil) continue;
    if (createDepthBuffer(frameCopy.width, frameCopy.height, depthBuffer, stencil) != 0 || !depthBuffer) break;
    bool complete = true;
    for (RenderTarget* target : fullSize) {
      target->attachDepth(depthBuffer, stencil);
      if (!target->isComplete()) complete = false;
    }
    if (complete || !stencil) {
      targetsHaveDepth = complete;
      targetsHaveStencil = complete && stencil;
      break;
    }
    // The packed pair was refused: detach it and try the plain depth buffer.
    for (RenderTarget* target : fullSize) target->attachDepth(0, stencil);
    fboDeleteRenderbuffer(&depthBuffer);
  }

  if (loadMmf(quadMesh, loader) != 0) return 1;
  if (loadBinMmf(environmentCube, "objects/cube_env100out.mmf", loader) != 0) return 1;
  gradientTexture.path = "textures/gradient.png";
  gradientTexture.keepPixels = true;  // the wipe mask's cells come from its levels
  if (loadTexture(loader, gradientTexture) != 0) return 1;
  wipeMask.create(keptPixels(gradientTexture.name));  // without it the wipe draws both scenes in full
  return 0;
}
