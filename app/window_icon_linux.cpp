// The window icon on Linux: the drawing handed to SDL as a surface. A surface
// SDL cannot create only leaves the window without an icon.
#include "app/window_icon.h"

void setWindowIcon(SDL_Window* window) {
  const int size = 64;
  std::vector<uint32_t> pixels = windowIconPixels(size);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
