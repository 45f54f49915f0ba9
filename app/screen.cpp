// Screen::init and Screen::shutdown: the show window's life.
//
// init runs once at start-up: SDL video, the display enumeration, the
// settings (dialog or test provider), the window and its GL context with the
// chosen multisample count (desktop GL, or ES 3.0 with --gles), GLEW, the
// driver report, the capabilities the renderer branches on (desktop GL 2.1 or
// ES 3.0 required), the swap interval, the screen saver, the effect runtime's
// context, and last the window is shown and, when asked, switched to full
// screen. Each failure shows its message
// once and returns 1; whatever was made stays recorded in the handle fields,
// so shutdown can release it whether init finished or not.
//
// SDL chooses the framebuffer configuration when it creates the window, so
// the design's separate window, pixel-format and context steps meet in
// createWindowAndContext. SDL only switches the display mode of a visible
// window and reports a refused mode there, so the full-screen switch (and its
// "Full screen mode failed" fallback to the centred window) happens when the
// window is shown. The full-screen window is made borderless at the display's
// origin from the start, so it already covers the screen when the switch is
// refused by a server without a window manager (Xvfb).
#include "app/screen.h"

#include <GL/glew.h>

#include "app/cg_setup.h"
#include "app/display_modes.h"
#include "app/gl_context.h"
#include "app/log.h"
#include "app/settings_dialog.h"
#include "app/window_icon.h"
#include "gpu/capabilities.h"
#include "platform/events.h"
#include "platform/message_box.h"

DrawableSizeFunction readDrawableSize = SDL_GL_GetDrawableSize;

int Screen::init() {
  // The class name goes to the window manager as the X11 class and to SDL as
  // the application's name.
  SDL_SetHint(SDL_HINT_APP_NAME, className.c_str());
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", className.c_str(), 1);
  if (!sdlVideoStarted) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      showMessageBox(SDL_GetError(), "Screen::init", MessageIconError);
      return 1;
    }
    sdlVideoStarted = true;
  }

  if (enumerateDisplays() != 0) return 1;

  accepted = false;
  if (settingsProvider(*this) != 0 || !accepted) return 1;

  if (createWindowAndContext() != 0) return 1;
  followDrawableSize();
  if (startExtensionLoader() != 0) return 1;
  if (reportGlInfo() != 0) return 1;
  // The renderer needs shaders and buffer objects: desktop GL 2.1, or ES 3.0.
  if (gpuReadCapabilities() != 0) {
    showMessageBox(glVersionRequired, "Req check error", MessageIconError);
    return 1;
  }
  startGpuState(width, height);

  // Refused by drivers without swap control (Xvfb among them); not an error.
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);

  SDL_DisableScreenSaver();

  if (createCgContext(&cgContext) != 0) return 1;

  SDL_ShowWindow(window);
  if (fullscreen) switchToFullscreen();
  // A black first frame instead of whatever the new window holds; the swap
  // also lets the driver pick up the full-screen size before the show draws.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  followDrawableSize();
  return 0;
}

int Screen::createWindowAndContext() {
  // A provider may hand over indices the enumeration never offered; they then
  // find no mode and no formats instead of reading past the lists.
  const DisplayDevice* device = deviceIndex < devices.size() ? &devices[deviceIndex] : nullptr;
  // Full screen: a borderless window at the display's origin; windowed: centred.
  SDL_Rect displayBounds = {0, 0, width, height};
  SDL_GetDisplayBounds(chosenDisplay(), &displayBounds);
  SDL_Point corner = fullscreen ? SDL_Point{displayBounds.x, displayBounds.y} : windowedCorner();

  // The first configuration with the chosen sample count; none matching means
  // no multisampling (the design's pixel format 1).
  int chosenSamples = 0;
  if (device) {
    for (const PixelFormatChoice& format : device->pixelFormats) {
      if (format.samples == samples) {
        chosenSamples = format.samples;
        break;
      }
    }
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_BORDERLESS;
  for (int attempt = 0; attempt < 2 && !window; ++attempt) {
    if (attempt == 1) {
      // A count that GLX lists but SDL cannot match to a visual: retry plain.
      if (chosenSamples == 0) break;
      chosenSamples = 0;
    }
    SDL_GL_ResetAttributes();
    requestGlContext(glesRequested);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, chosenSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, chosenSamples);
    window = SDL_CreateWindow(caption.c_str(), corner.x, corner.y, width, height, flags);
  }
  if (!window) {
    showMessageBox("SDL_CreateWindow() failed.", "Screen::init", MessageIconError);
    return 1;
  }
  setWindowIcon(window);

  glContext = SDL_GL_CreateContext(window);
  if (!glContext) {
    showMessageBox("SDL_GL_CreateContext() failed.", "Screen::init", MessageIconError);
    releaseWindow();
    return 1;
  }
  if (SDL_GL_MakeCurrent(window, glContext) != 0) {
    showMessageBox("SDL_GL_MakeCurrent() failed.", "Screen::init", MessageIconError);
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    releaseWindow();
    return 1;
  }
  return 0;
}

int Screen::startExtensionLoader() {
  const char* text = nullptr;
  if (startGlLoader(&text) == 0) return 0;
  showMessageBox(text, "Extension error", MessageIconError);
  if (coreLog.enabled) coreLog.stream << "GLEW error: " << text << std::endl;
  return 1;
}

int Screen::chosenDisplay() const { return deviceIndex < devices.size() ? devices[deviceIndex].index : 0; }

SDL_Point Screen::windowedCorner() const {
  int display = chosenDisplay();
  SDL_Rect displayBounds = {0, 0, width, height};
  SDL_GetDisplayBounds(display, &displayBounds);
  SDL_Rect usable = displayBounds;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = displayBounds;
  // The frame is unknown until the window manager has mapped the window.
  return windowPlacement(displayBounds, usable, width, height, WindowBorders());
}

int Screen::switchToFullscreen() {
  const DisplayDevice* device = deviceIndex < devices.size() ? &devices[deviceIndex] : nullptr;
  const DisplayMode* mode = device && modeIndex < device->modes.size() ? &device->modes[modeIndex] : nullptr;
  if (!mode || SDL_SetWindowDisplayMode(window, &mode->mode) != 0 ||
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    showMessageBox("Full screen mode failed", "Screen::init", MessageIconWarning);
    fullscreen = false;
    SDL_Point corner = windowedCorner();
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowPosition(window, corner.x, corner.y);
    return 1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  cursorHidden = true;
  return 0;
}

// A process Windows takes for unaware of DPI gets a scaled drawable, and a
// driver may give a full-screen window another size than the mode's: the
// show then draws at the size it really has rather than into a part of it.
void Screen::followDrawableSize() {
  int drawableWidth = 0, drawableHeight = 0;
  readDrawableSize(window, &drawableWidth, &drawableHeight);
  if (drawableWidth <= 0 || drawableHeight <= 0 || (drawableWidth == width && drawableHeight == height)) return;
  if (coreLog.enabled)
    coreLog.stream << "Drawable size: " << drawableWidth << "x" << drawableHeight << " (asked for " << width << "x"
                   << height << ")" << std::endl;
  width = drawableWidth;
  height = drawableHeight;
}

void Screen::releaseWindow() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

void Screen::shutdown() {
  if (cgContext) destroyCgContext(&cgContext);
  if (window) {
    if (glContext) {
      SDL_GL_MakeCurrent(window, nullptr);
      SDL_GL_DeleteContext(glContext);
      glContext = nullptr;
    }
    SDL_HideWindow(window);
    if (fullscreen) SDL_SetWindowFullscreen(window, 0);  // back to the desktop mode
    if (cursorHidden) {
      SDL_ShowCursor(SDL_ENABLE);
      cursorHidden = false;
    }
    if (showStats) showStatsBox();
    releaseWindow();
  }
  // On again whatever it was before the show, as the design has it.
  if (sdlVideoStarted) SDL_EnableScreenSaver();
}

void Screen::windowProc(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the last window closed, or SIGINT/SIGTERM
      postQuitEvent(0);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) postQuitEvent(0);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE) postQuitEvent(0);
      break;
    default:
      break;
  }
}

void Screen::swapBuffers() {
  if (window) SDL_GL_SwapWindow(window);
}
