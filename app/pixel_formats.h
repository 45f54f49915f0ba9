// The multisample pixel formats the system offers for the show window, read
// through the platform's pixel format interface: GLX_SGIX_fbconfig on X11
// (display_glx.cpp), WGL_ARB_pixel_format with WGL_ARB_multisample on
// Windows (display_wgl.cpp).
#pragma once
#include <SDL.h>

#include <utility>
#include <vector>

// The extension the required-extension message names.
extern const char* const pixelFormatExtension;

// Fills `formats` with (format number, samples) of every double-buffered,
// window-capable, fully accelerated RGBA8 format with a 24-bit depth buffer
// and no stencil, in the order the system returns them, at most 128. The
// window is a hidden probe with a current GL context. Returns 0 when the
// query ran (the list may be empty), 1 when the interface is missing.
int queryPixelFormats(SDL_Window* window, std::vector<std::pair<int, int>>* formats);

// The hidden 640 x 480 window the display queries read from, asking for the
// same RGBA8, depth-24, double-buffered framebuffer the show window asks for;
// null when SDL cannot make it. The caller gives it a GL context.
SDL_Window* createProbeWindow(const char* title);
