// GLEW is built for GLX on Linux. On a context SDL made through GLX (its way
// under X11, ES contexts included, through GLX_EXT_create_context_es2_profile)
// glewInit succeeds on ES as on desktop GL. On a context made through EGL
// (SDL's offscreen driver without X, its X11 EGL hint, Wayland) glewInit
// loads the GL entry points and then fails with GLEW_ERROR_NO_GLX_DISPLAY;
// the show needs GLX for its pixel formats anyway, so that stays a failure,
// reported as GLEW words it.
#include "app/gl_context.h"

#include <GL/glew.h>
#include <SDL.h>

#include "gpu/capabilities.h"
#include "gpu/matrix_stack.h"
#include "gpu/state_cache.h"

bool glesRequested = false;

const char* const glVersionRequired = "OpenGL 2.1 or OpenGL ES 3.0 is required.";

void requestGlContext(bool es) {
  if (es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  }
}

int startGlLoader(const char** problem) {
  glewExperimental = GL_TRUE;
  GLenum result = glewInit();
  if (result != GLEW_OK) {
    *problem = (const char*)glewGetErrorString(result);
    return 1;
  }
  // GLEW's probing of entry points may leave an error behind.
  while (glGetError() != GL_NO_ERROR) {
  }
  return 0;
}

int startGlContext(const char** problem) {
  if (startGlLoader(problem) != 0) return 1;
  if (gpuReadCapabilities() != 0) {
    *problem = glVersionRequired;
    return 1;
  }
  return 0;
}

void startGpuState(int width, int height) {
  gpuState = GpuState();
  gpuState.viewport[2] = width;
  gpuState.viewport[3] = height;
  gpuSyncState();
  gpuResetMatrices();
}
