// A hidden SDL window with a GL context for GL tests (under Xvfb): desktop GL
// in a compatibility profile, or ES 3.0 when glesRequested (app/gl_context.h)
// is set first; gpuCapabilities describes it once created.
#pragma once
#include <SDL.h>

struct GlTestContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  // False (with a reason on stderr) when no display or context is there.
  bool create(int width, int height, int samples = 0);
  void destroy();
  ~GlTestContext() { destroy(); }
};
