// The pixel formats over GLX: framebuffer configurations and their samples.
//
// The X display comes from the SDL window itself, so the query sees the same
// server and screen the show window will use. The extension's entry points
// are looked up by name, like any optional GL interface; without an X display
// (SDL's offscreen or Wayland drivers) there is no GLX at all and the query
// reports the extension as missing. The config array GLX returns is freed
// here; nothing else is held.
#include "app/pixel_formats.h"

#include <SDL_syswm.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include "app/display_modes.h"

const char* const pixelFormatExtension = "GLX_SGIX_fbconfig";

static const int maxConfigs = 128;

int queryPixelFormats(SDL_Window* window, std::vector<std::pair<int, int>>* configs) {
  configs->clear();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
  Display* display = info.info.x11.display;
  if (!display) return 1;
  int screenNumber = DefaultScreen(display);

  if (!hasExtensionName(glXQueryExtensionsString(display, screenNumber), pixelFormatExtension)) return 1;
  PFNGLXCHOOSEFBCONFIGSGIXPROC chooseConfigs =
      (PFNGLXCHOOSEFBCONFIGSGIXPROC)glXGetProcAddressARB((const GLubyte*)"glXChooseFBConfigSGIX");
  PFNGLXGETFBCONFIGATTRIBSGIXPROC getAttribute =
      (PFNGLXGETFBCONFIGATTRIBSGIXPROC)glXGetProcAddressARB((const GLubyte*)"glXGetFBConfigAttribSGIX");
  if (!chooseConfigs || !getAttribute) return 1;

  // The design's full-acceleration request: configurations marked slow or
  // non-conformant are left out.
  int attributes[] = {GLX_X_RENDERABLE_SGIX, True,
                            GLX_DRAWABLE_TYPE_SGIX, GLX_WINDOW_BIT_SGIX,
                            GLX_RENDER_TYPE_SGIX, GLX_RGBA_BIT_SGIX,
                            GLX_CONFIG_CAVEAT, GLX_NONE,
                            GLX_RED_SIZE, 8,
                            GLX_GREEN_SIZE, 8,
                            GLX_BLUE_SIZE, 8,
                            GLX_ALPHA_SIZE, 8,
                            GLX_DEPTH_SIZE, 24,
                            GLX_STENCIL_SIZE, 0,
                            GLX_DOUBLEBUFFER, True,
                            None};
  int count = 0;
  GLXFBConfigSGIX* found = chooseConfigs(display, screenNumber, attributes, &count);
  if (!found) return 0;
  if (count > maxConfigs) count = maxConfigs;
  for (int i = 0; i < count; ++i) {
    int id = 0;
    int samples = 0;
    if (getAttribute(display, found[i], GLX_FBCONFIG_ID_SGIX, &id) != Success) continue;
    if (getAttribute(display, found[i], GLX_SAMPLES_SGIS, &samples) != Success) samples = 0;
    configs->push_back({id, samples});
  }
  XFree(found);
  return 0;
}
