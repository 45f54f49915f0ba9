// A hidden SDL window with a compatibility GL context for GL tests (under Xvfb).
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
