// The displays as SDL reports them (see display_devices.h).
//
// Every SDL display is attached to the desktop. Its name stands for the
// adapter's description; a display without a name is called by its number.
#include "app/display_devices.h"

#include "app/display_modes.h"

static DisplayDevice describeDisplay(int index) {
  DisplayDevice device;
  device.index = index;
  const char* name = SDL_GetDisplayName(index);
  device.name = name ? name : "";
  device.description = device.name.empty() ? "Display " + std::to_string(index + 1) : device.name;
  std::vector<SDL_DisplayMode> all;
  int count = SDL_GetNumDisplayModes(index);
  for (int m = 0; m < count; ++m) {
    SDL_DisplayMode mode;
    SDL_zero(mode);
    if (SDL_GetDisplayMode(index, m, &mode) == 0) all.push_back(mode);
  }
  SDL_DisplayMode desktop;
  SDL_zero(desktop);
  bool haveDesktop = SDL_GetDesktopDisplayMode(index, &desktop) == 0;
  device.modes = offeredModes(all, desktop, haveDesktop);
  if (haveDesktop) device.desktopMode = desktop;
  return device;
}

std::vector<DisplayDevice> listDisplayDevices() {
  std::vector<DisplayDevice> devices;
  int displayCount = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displayCount; ++i) devices.push_back(describeDisplay(i));
  return devices;
}
