// Screen::enumerateDisplays: what the machine can display, before the dialog.
//
// Every display adapter becomes a DisplayDevice with its offered modes (see
// display_devices.h). The first display also gets the anisotropy limit and
// the multisample pixel formats, read through a hidden temporary window and
// GL context that are gone again before this returns. Then Sound lists the
// devices of SDL's own backend, and the dialog gets the way to list another
// output method's. Failures: no temporary window ends quietly with 1; a system
// without the pixel format interface is reported ("Init error") and ends
// with 1. Nothing here writes to the log: it is not open yet.
#include <GL/gl.h>
#include <GL/glext.h>

#include "app/display_devices.h"
#include "app/display_modes.h"
#include "app/pixel_formats.h"
#include "app/screen.h"
#include "audio/sound.h"
#include "platform/message_box.h"

static void listSoundDevices(int outputType, std::vector<std::string>& names) {
  sound.listDevicesFor(outputType, names);
}

// When the driver does not report a limit, only "None" is offered.
static float readMaxAnisotropy() {
  float limit = 1.0f;
  const char* extensions = (const char*)glGetString(GL_EXTENSIONS);
  if (!hasAnisotropicFiltering(extensions)) return limit;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!(limit >= 1.0f)) limit = 1.0f;  // also catches NaN
  return limit;
}

int Screen::enumerateDisplays() {
  devices = listDisplayDevices();

  SDL_Window* probe = createProbeWindow(className.c_str());
  if (!probe) return 1;
  // The context serves the anisotropy query and, on Windows, the pixel format
  // query's entry points; without it the limit stays 1.
  SDL_GLContext probeContext = SDL_GL_CreateContext(probe);

  std::vector<std::pair<int, int>> configs;
  int missing = queryPixelFormats(probe, &configs);
  if (missing) {
    std::string text = std::string("Extension ") + pixelFormatExtension + " is required.";
    showMessageBox(text.c_str(), "Init error", MessageIconError);
  } else if (!devices.empty()) {
    if (probeContext) devices[0].maxAnisotropy = readMaxAnisotropy();
    for (const std::pair<int, int>& config : configs) devices[0].pixelFormats.push_back({config.first, config.second});
  }

  SDL_GL_MakeCurrent(probe, nullptr);
  if (probeContext) SDL_GL_DeleteContext(probeContext);
  SDL_DestroyWindow(probe);
  if (missing) return 1;

  sound.getDeviceName(soundDrivers);
  soundDeviceLister = listSoundDevices;
  return 0;
}
