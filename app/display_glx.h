// The multisample framebuffer configurations of the X display behind an SDL
// window, read through GLX_SGIX_fbconfig (what stands in here for the pixel
// format query of the design).
#pragma once
#include <SDL.h>

#include <utility>
#include <vector>

// The name the required-extension message gives.
extern const char* const framebufferConfigExtension;  // "GLX_SGIX_fbconfig"

// Fills `configs` with (FBConfig id, GLX_SAMPLES) of every double-buffered,
// window-capable RGBA8 configuration with a 24-bit depth buffer and no
// stencil, without a caveat, in the order GLX returns them, at most 128.
// Returns 0 when the query ran (the list may be empty), 1 when the window is
// not on an X display or the extension's entry points are missing.
int queryFramebufferConfigs(SDL_Window* window, std::vector<std::pair<int, int>>* configs);
