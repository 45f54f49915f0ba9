// A hidden SDL window with a compatibility GL context for GL tests (under
// Xvfb), or an OpenGL ES 3.0 context (Mesa's llvmpipe offers one there), the
// context the web build draws with. Either way the GL layer reads the
// context's capabilities and starts from GL's initial state.
#pragma once
#include <SDL.h>

struct GlTestContext {
  bool make(int width, int height, int samples, bool es);

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  // False (with a reason on stderr) when no display or context is there.
  bool create(int width, int height, int samples = 0);
  bool createEs(int width, int height);
  void destroy();
  ~GlTestContext() { destroy(); }
};
