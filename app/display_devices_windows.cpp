// The display adapters as Win32 lists them (see display_devices.h).
//
// Adapter i is EnumDisplayDevicesW's entry i; its modes are every mode
// EnumDisplaySettingsW gives for its DeviceName, in that order, of which the
// show offers the 32-bit ones at 60 to 100 Hz (offeredModes, which also
// keeps the desktop mode when none qualifies). Only adapters attached to the
// desktop are kept. The dialog shows the adapter's DeviceString, in UTF-8
// like every text inside the program (platform/text.h).
//
// SDL switches the display mode and places the window by its own display
// number, so each adapter is matched to an SDL display by name: the monitor
// under the centre of SDL's display names its adapter. SDL's bounds and the
// monitor lookup are both in this process's own coordinates, so the match
// holds with a different scaling on each monitor, where the mode list's
// physical position and SDL's scaled bounds would not meet. Failing that the
// same desktop position decides; an adapter SDL does not know keeps its order
// among the attached ones.
//
// The adapter's current mode is its desktop mode in physical pixels, which
// the dialog preselects; GetSystemMetrics would give the primary display's
// size, scaled for a process the system thinks unaware of DPI.
#include <windows.h>

#include "app/display_devices.h"
#include "app/display_modes.h"
#include "platform/text_windows.h"

namespace {

// EnumDisplaySettingsW wants the record cleared and its size set every time.
bool readMode(const wchar_t* deviceName, DWORD number, DEVMODEW* mode) {
  ZeroMemory(mode, sizeof *mode);
  mode->dmSize = sizeof *mode;
  return EnumDisplaySettingsW(deviceName, number, mode) != FALSE;
}

int sdlDisplayNamed(const wchar_t* deviceName) {
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    POINT centre = {bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
    HMONITOR monitor = MonitorFromPoint(centre, MONITOR_DEFAULTTONULL);
    MONITORINFOEXW info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info) && lstrcmpiW(info.szDevice, deviceName) == 0) return i;
  }
  return -1;
}

int sdlDisplayAt(const DEVMODEW& current, int fallback) {
  if ((current.dmFields & DM_POSITION) == 0) return fallback;
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && bounds.x == current.dmPosition.x && bounds.y == current.dmPosition.y)
      return i;
  }
  return fallback;
}

}  // namespace

std::vector<DisplayDevice> listDisplayDevices() {
  std::vector<DisplayDevice> devices;
  DISPLAY_DEVICEW adapter;
  for (DWORD i = 0;; ++i) {
    ZeroMemory(&adapter, sizeof adapter);
    adapter.cb = sizeof adapter;
    if (!EnumDisplayDevicesW(nullptr, i, &adapter, 0)) break;
    if ((adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0) continue;

    std::vector<SDL_DisplayMode> all;
    DEVMODEW mode;
    for (DWORD m = 0; readMode(adapter.DeviceName, m, &mode); ++m)
      all.push_back(displayModeOf((int)mode.dmPelsWidth, (int)mode.dmPelsHeight, (int)mode.dmBitsPerPel,
                                  (int)mode.dmDisplayFrequency));
    bool haveDesktop = readMode(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &mode);
    SDL_DisplayMode desktop = displayModeOf((int)mode.dmPelsWidth, (int)mode.dmPelsHeight, (int)mode.dmBitsPerPel,
                                            (int)mode.dmDisplayFrequency);

    DisplayDevice device;
    device.index = sdlDisplayNamed(adapter.DeviceName);
    if (device.index < 0) device.index = haveDesktop ? sdlDisplayAt(mode, (int)devices.size()) : (int)devices.size();
    if (haveDesktop) device.desktopMode = desktop;
    device.description = wideToUtf8(adapter.DeviceString);
    device.name = wideToUtf8(adapter.DeviceName);
    device.modes = offeredModes(all, desktop, haveDesktop);
    devices.push_back(device);
  }
  return devices;
}
