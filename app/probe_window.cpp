// The display queries' hidden probe window (see pixel_formats.h).
#include "app/pixel_formats.h"

// Resets SDL's GL attributes so earlier requests such as multisampling do not carry over, then
// creates a hidden 640 x 480 OpenGL window with RGBA8, depth 24 and double buffering.
SDL_Window* createProbeWindow(const char* title) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  return SDL_CreateWindow(title, 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}
