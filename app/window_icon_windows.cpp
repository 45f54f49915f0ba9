// The window icon on Windows: the program's icon resource, at the system's
// large size for the task switcher and its small size for the title bar and
// the taskbar. The icons are shared ones the system releases; a resource that
// cannot be loaded only leaves SDL's own icon in place.
#include <windows.h>

#include <SDL_syswm.h>

#include "app/settings_dialog_ids.h"
#include "app/window_icon.h"

static HICON loadProgramIcon(int widthMetric, int heightMetric) {
  return (HICON)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                           GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_SHARED);
}

void setWindowIcon(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  HICON large = loadProgramIcon(SM_CXICON, SM_CYICON);
  HICON smallIcon = loadProgramIcon(SM_CXSMICON, SM_CYSMICON);
  if (large) SendMessageA(info.info.win.window, WM_SETICON, ICON_BIG, (LPARAM)large);
  if (smallIcon) SendMessageA(info.info.win.window, WM_SETICON, ICON_SMALL, (LPARAM)smallIcon);
}
