// Screen: the display side of the show.
//
// It finds out what the machine can display (displays, their full-screen
// modes, the multisample framebuffer configurations, the anisotropy limit),
// runs the settings dialog that fills the Settings fields below, creates the
// show window and its OpenGL context, starts GLEW, reports the driver to the
// log and creates the effect runtime's context; `shutdown` undoes all of it
// and shows the optional statistics box.
//
// Contracts for the rest of the show:
// - After `init` returned 0 the GL context is current on the calling thread
//   until `shutdown`; `window` is the one window of the show.
// - `width` and `height` are the size GL draws into, and every pixel size
//   (viewport, targets, captures, loading bar) comes from them. The dialog
//   writes the chosen mode's size; once the window is made and switched,
//   `init` reads the drawable's size back and keeps that when it differs (a
//   system scaling the window, a driver refusing the size), with a line in
//   the log.
// - `settingsProvider` (app/settings_dialog.h) decides how the Settings are
//   taken; tests replace the dialog there.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/version.h"

struct FxContext;

// One full-screen mode of a display, as SDL describes it (on Windows made from
// the Win32 mode list, display_modes.h).
struct DisplayMode {
  SDL_DisplayMode mode;  // used unchanged for the mode switch
  std::string label;     // "1024 x 768, 32 bpp @ 60 Hz"
};

// A double-buffered RGBA8/depth-24 framebuffer configuration and its samples.
struct PixelFormatChoice {
  int format = 0;   // the GLX FBConfig id or the WGL pixel format number
  int samples = 0;  // its GLX_SAMPLES or WGL_SAMPLES_ARB
};

// Appends the playback devices an output method would open, in its order; a
// method without devices to choose lists none.
typedef void (*SoundDeviceLister)(int outputType, std::vector<std::string>& names);

struct DisplayDevice {
  int index = 0;              // the SDL display it is shown on
  std::string description;    // shown in the dialog's device list
  std::string name;           // the system's name of the display (SDL's, or the Win32 DeviceName)
  float maxAnisotropy = 1.0f; // only measured for the first display
  // The mode its desktop runs now, in physical pixels (w and h 0 when the
  // system could not say): the dialog preselects by it.
  SDL_DisplayMode desktopMode = {};
  std::vector<DisplayMode> modes;
  std::vector<PixelFormatChoice> pixelFormats;  // only filled for the first display
};

class Screen {
 public:
  // Settings (the dialog writes these) and the viewport the render set-up writes.
  int width = 1024;
  int height = 768;
  int viewportWidth = 0;   // the letterboxed drawing area, set by the render set-up
  int viewportHeight = 0;
  bool fullscreen = true;
  bool vsync = true;
  bool showStats = false;
  bool createLog = false;
  float anisotropy = 0.0f;   // 1 or a power of two once the dialog has run
  unsigned deviceIndex = 0;  // index into `devices`
  unsigned modeIndex = 0;    // index into that device's `modes`
  int samples = 0;           // multisample count, 0 = none
  int soundDriver = 0;       // index into the output method's device list, -1 = the default device
  std::string soundDeviceName;  // that device's name, which Sound opens when set
  int outputType = 0;        // audio/output_methods.h

  SDL_Window* window = nullptr;       // the show window (stands in for the window and its DC)
  SDL_GLContext glContext = nullptr;  // its OpenGL context
  FxContext* cgContext = nullptr;     // the effect runtime context (app/cg_setup.h)
  std::vector<DisplayDevice> devices;
  std::vector<std::string> soundDrivers;  // SDL's own backend's devices, filled by Sound::getDeviceName
  SoundDeviceLister soundDeviceLister = nullptr;  // any output method's devices, set with soundDrivers
  std::string caption = VV_PRODUCT_NAME " v" VV_VERSION_TEXT " (2008/10/19 00:05:19)";
  std::string className = VV_PRODUCT_NAME;
  bool accepted = false;  // the dialog was left with Start

  // 0 when the window, the GL context and the effect context are ready and the
  // window is shown; 1 after Exit in the dialog or a failure (reported).
  int init();
  // Releases whatever `init` made, in reverse; safe after a partial `init`.
  void shutdown();
  // 0 = ok, 1 = the pixel format interface is missing (reported) or no temporary window.
  int enumerateDisplays();
  // Writes the driver's strings to the log; 1 when a version is unreadable.
  int reportGlInfo();
  // Close and Esc post the quit with code 0.
  void windowProc(const SDL_Event& event);
  // Presents the frame drawn into the back buffer.
  void swapBuffers();
  void showStatsBox();

  // The steps of `init` after the dialog, one failure row each (see screen.cpp).
  int createWindowAndContext();
  int startExtensionLoader();

 private:
  bool sdlVideoStarted = false;
  bool cursorHidden = false;
  int switchToFullscreen();
  void followDrawableSize();
  int chosenDisplay() const;
  SDL_Point windowedCorner() const;
  void releaseWindow();
};

extern Screen screen;

// SDL_GL_GetDrawableSize, replaceable so tests can make the drawable differ
// from the window that was asked for.
typedef void (*DrawableSizeFunction)(SDL_Window* window, int* width, int* height);
extern DrawableSizeFunction readDrawableSize;
