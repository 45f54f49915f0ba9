// Screen: the display side of the show: the window and its OpenGL context.
//
// (Minimal for now: a window at the default settings with a compatibility
// context. The display enumeration and the settings dialog fill the rest.)
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

struct FxContext;

class Screen {
 public:
  int width = 1024;
  int height = 768;
  int viewportWidth = 0;   // the letterboxed drawing area, set by the render set-up
  int viewportHeight = 0;
  bool fullscreen = true;
  bool vsync = true;
  bool showStats = false;
  bool createLog = false;
  float anisotropy = 0.0f;
  unsigned deviceIndex = 0;
  unsigned modeIndex = 0;
  int samples = 0;
  int soundDriver = 0;
  int outputType = 0;
  SDL_Window* window = nullptr;       // the show window
  SDL_GLContext glContext = nullptr;  // its OpenGL context
  FxContext* cgContext = nullptr;     // the effect runtime context (app/cg_setup.h)
  std::vector<std::string> soundDrivers;  // filled by Sound::getDeviceName
  std::string caption = "Quib#35 Verivurid v1.0.0.15 (2008/10/19 00:05:19)";
  std::string className = "Quib#35 Verivurid";
  bool accepted = false;

  // 0 when the window and context are ready; 1 after a failure (reported).
  int init();
  void shutdown();
  // Esc and the close request post the quit with code 0.
  void windowProc(const SDL_Event& event);
  // Presents the frame drawn into the back buffer.
  void swapBuffers();
};

extern Screen screen;
