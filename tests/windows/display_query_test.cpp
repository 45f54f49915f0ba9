// The Windows display side's system calls under Wine: the adapters attached
// to the desktop with their offered modes (Win32 adapter and mode lists), the
// pixel formats with their sample counts through WGL_ARB_pixel_format, read
// from a hidden probe window with a current GL context as the enumeration
// does, and the window icon taken from the program's icon resource.
//
// A plain program: one "FAIL: ..." line per difference, exit code 1 when
// there was any, 0 otherwise.
#define SDL_MAIN_HANDLED
#include <windows.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include "app/display_devices.h"
#include "app/display_modes.h"
#include "app/pixel_formats.h"
#include "app/window_icon.h"
#include "tests/windows/plain_check.h"

namespace {


void checkAdapters() {
  std::vector<DisplayDevice> devices = listDisplayDevices();
  if (devices.empty()) return fail("no adapter attached to the desktop");
  DISPLAY_DEVICEA first = {};
  first.cb = sizeof first;
  if (!EnumDisplayDevicesA(nullptr, 0, &first, 0)) return fail("EnumDisplayDevicesA lists nothing");
  if (devices[0].description != first.DeviceString || devices[0].name != first.DeviceName)
    fail("first adapter is \"" + devices[0].description + "\" (" + devices[0].name + "), not \"" +
         first.DeviceString + "\" (" + first.DeviceName + ")");
  for (const DisplayDevice& device : devices) {
    if (device.modes.empty()) fail(device.description + ": no mode offered");
    if (device.index < 0 || device.index >= SDL_GetNumVideoDisplays())
      fail(device.description + ": SDL display " + std::to_string(device.index));
    for (const DisplayMode& mode : device.modes) {
      if (mode.label != modeLabel(mode.mode.w, mode.mode.h, mode.mode.refresh_rate)) fail("label " + mode.label);
      // The desktop mode stands alone only when no mode qualifies.
      if (!isOfferedMode(mode.mode) && device.modes.size() > 1) fail(device.description + " offers " + mode.label);
    }
  }
  // The desktop's own size is among the first adapter's modes, so the dialog
  // preselects it.
  bool desktopFound = false;
  for (const DisplayMode& mode : devices[0].modes)
    desktopFound = desktopFound || (mode.mode.w == GetSystemMetrics(SM_CXSCREEN) &&
                                    mode.mode.h == GetSystemMetrics(SM_CYSCREEN));
  if (!desktopFound) fail("no mode of the desktop's size");

  // Each adapter's own current mode is kept for the dialog, and its SDL
  // display is the one whose monitor carries the adapter's name.
  for (const DisplayDevice& device : devices) {
    DEVMODEA current = {};
    current.dmSize = sizeof current;
    if (!EnumDisplaySettingsA(device.name.c_str(), ENUM_CURRENT_SETTINGS, &current)) continue;
    if (device.desktopMode.w != (int)current.dmPelsWidth || device.desktopMode.h != (int)current.dmPelsHeight)
      fail(device.description + ": desktop mode " + std::to_string(device.desktopMode.w) + "x" +
           std::to_string(device.desktopMode.h));
    int chosen = preselectedMode(device.modes, device.desktopMode);
    if (chosen < 0 || device.modes[chosen].mode.w != (int)current.dmPelsWidth ||
        device.modes[chosen].mode.h != (int)current.dmPelsHeight)
      fail(device.description + ": the desktop's mode is not preselected");
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(device.index, &bounds) != 0) continue;
    MONITORINFOEXA monitor = {};
    monitor.cbSize = sizeof monitor;
    POINT centre = {bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
    if (!GetMonitorInfoA(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &monitor) ||
        device.name != monitor.szDevice)
      fail(device.description + ": SDL display " + std::to_string(device.index) + " is monitor " + monitor.szDevice);
  }
}

void checkPixelFormats() {
  SDL_Window* probe = createProbeWindow("probe");
  if (!probe) return fail(std::string("no probe window: ") + SDL_GetError());
  SDL_GLContext context = SDL_GL_CreateContext(probe);
  std::vector<std::pair<int, int>> formats;
  if (!context) {
    fail(std::string("no GL context: ") + SDL_GetError());
  } else if (queryPixelFormats(probe, &formats) != 0) {
    fail("the pixel format query reports WGL_ARB_pixel_format missing");
  } else {
    // llvmpipe offers formats without multisampling and with 4 samples.
    bool plain = false, multisampled = false;
    for (const std::pair<int, int>& format : formats) {
      if (format.first <= 0) fail("format number " + std::to_string(format.first));
      if (format.second < 0 || format.second > 32) fail("sample count " + std::to_string(format.second));
      plain = plain || format.second == 0;
      multisampled = multisampled || format.second == 4;
    }
    std::printf("%d pixel formats\n", (int)formats.size());
    if (!plain) fail("no format without multisampling among " + std::to_string(formats.size()));
    if (!multisampled) fail("no format with 4 samples among " + std::to_string(formats.size()));
    if (formats.size() > 128) fail(std::to_string(formats.size()) + " formats, more than room for 128");
  }
  if (context) SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(probe);

  // Without a current context the entry points cannot be looked up.
  std::vector<std::pair<int, int>> none;
  if (queryPixelFormats(nullptr, &none) != 1 || !none.empty()) fail("a query without a window did not report missing");
  if (std::string(pixelFormatExtension) != "WGL_ARB_pixel_format") fail(std::string("extension ") + pixelFormatExtension);
}

// The icon's width, 0 when there is none.
int iconWidth(HICON icon) {
  ICONINFO info;
  BITMAP bitmap = {};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// The show window carries the icon resource at the large and the small size.
void checkWindowIcon() {
  SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
  if (!window) return fail(std::string("no window: ") + SDL_GetError());
  setWindowIcon(window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) {
    fail("no Win32 window behind SDL's");
  } else {
    HWND hwnd = info.info.win.window;
    int large = iconWidth((HICON)SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
    int little = iconWidth((HICON)SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (large != GetSystemMetrics(SM_CXICON)) fail("large window icon " + std::to_string(large) + " wide");
    if (little != GetSystemMetrics(SM_CXSMICON)) fail("small window icon " + std::to_string(little) + " wide");
  }
  SDL_DestroyWindow(window);
}

}  // namespace

int main() {
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fail(std::string("SDL video: ") + SDL_GetError());
    return 1;
  }
  checkAdapters();
  checkPixelFormats();
  checkWindowIcon();
  SDL_Quit();
  return finishChecks("display queries");
}
