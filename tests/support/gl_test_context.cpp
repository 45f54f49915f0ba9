#include "tests/support/gl_test_context.h"

#include <GL/glew.h>

#include <cstdio>

#include "app/gl_context.h"

bool GlTestContext::create(int width, int height, int samples) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return false;
  }
  requestGlContext();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
  if (startGlContext(&problem) != 0) {
    std::fprintf(stderr, "GL context: %s\n", problem);
    return false;
  }
  return true;
}

void GlTestContext::destroy() {
  if (context) SDL_GL_DeleteContext(context);
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}
