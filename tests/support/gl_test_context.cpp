/*
 * Opens a hidden SDL window with a GL context, loads the GL entry points, checks that the context
 * is the kind asked for, then resets the GL layer's cached state with the viewport set to the
 * window size. create and createEs both go through make and differ only in samples and the ES
 * flag. destroy releases the layer's stream and built-in programs while their context still
 * exists, then the context and the window.
 */
#include "tests/support/gl_test_context.h"

#include <GL/glew.h>

#include <cstdio>

#include "app/gl_context.h"
#include "gpu/builtin_programs.h"
#include "gpu/capabilities.h"
#include "gpu/matrix_stack.h"
#include "gpu/state_cache.h"
#include "gpu/stream_draw.h"

bool GlTestContext::create(int width, int height, int samples) { return make(width, height, samples, false); }

bool GlTestContext::createEs(int width, int height) { return make(width, height, 0, true); }

bool GlTestContext::make(int width, int height, int samples, bool es) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_ResetAttributes();  // an earlier context of the other kind set its own
  requestGlContext(es);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With samples at 0 no multisample buffer is asked for.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return false;
  }
  const char* problem = nullptr;
  if (startGlLoader(&problem) != 0) {
    std::fprintf(stderr, "GLEW: %s\n", problem);
    return false;
  }
  // A context of the other kind fails here, e.g. createEs given a desktop context.
  if (gpuReadCapabilities() != 0 || gpuCapabilities.es != es) {
    std::fprintf(stderr, "the context is not the %s asked for: %s\n", es ? "OpenGL ES 3.0" : "desktop GL 2.1",
                 (const char*)glGetString(GL_VERSION));
    return false;
  }
  // Resetting the cache before gpuSyncState makes the layer's record agree with a fresh context;
  // viewport elements 2 and 3 hold width and height.
  gpuState = GpuState();
  gpuState.viewport[2] = width;
  gpuState.viewport[3] = height;
  gpuSyncState();
  gpuResetMatrices();
  return true;
}

void GlTestContext::destroy() {
  if (context) {
    // The layer's objects belong to this context.
    gpuReleaseStream();
    gpuReleaseBuiltinPrograms();
    SDL_GL_DeleteContext(context);
  }
  // Nulled so that a second destroy, such as the destructor's after an explicit call, does
  // nothing.
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}
