// The pixel formats over WGL: WGL_ARB_pixel_format and WGL_ARB_multisample.
//
// The probe window's device context comes from SDL, and its GL context is
// current, as wglGetProcAddress needs. The two entry points of
// WGL_ARB_pixel_format are required; a format whose sample count cannot be
// read (no WGL_ARB_multisample) counts as one without samples. Every
// returned format is listed, whatever its sample count. Nothing is held.
#include <windows.h>

#include <SDL_syswm.h>
#include <GL/gl.h>
#include <GL/wglext.h>

#include "app/pixel_formats.h"

const char* const pixelFormatExtension = "WGL_ARB_pixel_format";

static const UINT maxFormats = 128;

int queryPixelFormats(SDL_Window* window, std::vector<std::pair<int, int>>* formats) {
  formats->clear();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return 1;
  HDC hdc = info.info.win.hdc;
  if (!hdc || !wglGetCurrentContext()) return 1;

  PFNWGLCHOOSEPIXELFORMATARBPROC choosePixelFormat =
      (PFNWGLCHOOSEPIXELFORMATARBPROC)(void*)wglGetProcAddress("wglChoosePixelFormatARB");
  PFNWGLGETPIXELFORMATATTRIBIVARBPROC getAttributes =
      (PFNWGLGETPIXELFORMATATTRIBIVARBPROC)(void*)wglGetProcAddress("wglGetPixelFormatAttribivARB");
  if (!choosePixelFormat || !getAttributes) return 1;

  const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB, 1,
                            WGL_SUPPORT_OPENGL_ARB, 1,
                            WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
                            WGL_COLOR_BITS_ARB, 24,
                            WGL_ALPHA_BITS_ARB, 8,
                            WGL_DEPTH_BITS_ARB, 24,
                            WGL_STENCIL_BITS_ARB, 0,
                            WGL_DOUBLE_BUFFER_ARB, 1,
                            0};
  int found[maxFormats] = {};
  UINT count = 0;
  if (!choosePixelFormat(hdc, attributes, nullptr, maxFormats, found, &count)) return 0;
  if (count > maxFormats) count = maxFormats;
  const int samplesAttribute = WGL_SAMPLES_ARB;
  for (UINT i = 0; i < count; ++i) {
    int samples = 0;
    if (!getAttributes(hdc, found[i], 0, 1, &samplesAttribute, &samples)) samples = 0;
    formats->push_back({found[i], samples});
  }
  return 0;
}
