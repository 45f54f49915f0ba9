// The settings dialog's template as Windows builds it: dialog resource 101
// opened from the program's own resources (the show's resource script is
// linked in), every control held against the dialog's table below, written
// out here in dialog units and converted to pixels with MapDialogRect, since
// the pixels depend on the font the system finds for "Arial". Also the tab
// order, the default button, the icon resource at the small and large sizes
// (the Linux icon's drawing) and the version record.
//
// A plain program: one "FAIL: ..." line per difference, exit code 1 when
// there was any, 0 otherwise. Runs under Wine.
// A plain main: SDL (through the icon's header) must not rename it.
#define SDL_MAIN_HANDLED
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/window_icon.h"
#include "platform/version.h"
#include "tests/windows/plain_check.h"

namespace {


std::string hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", value);
  return text;
}

enum Kind { DefaultPushButton, PushButton, GroupBox, Label, DropDownList, AutoCheckBox };

struct Expected {
  int id;  // -1: none
  Kind kind;
  const char* text;
  int x, y, width, height;  // dialog units
};

// The dialog's controls in template order, which is also the tab order.
const Expected controls[] = {
    {1011, DefaultPushButton, "Start", 7, 220, 85, 14},
    {1012, PushButton, "Exit", 103, 220, 85, 14},
    {-1, GroupBox, "Graphics", 7, 7, 181, 100},
    {-1, Label, "Device", 14, 22, 34, 8},
    {1001, DropDownList, "", 66, 21, 115, 30},
    {-1, Label, "Resolution", 14, 39, 35, 8},
    {1002, DropDownList, "", 66, 37, 115, 30},
    {-1, Label, "Antialiasing", 14, 56, 38, 8},
    {1003, DropDownList, "", 66, 54, 115, 30},
    {-1, Label, "Anisotrophy", 14, 72, 38, 8},
    {1004, DropDownList, "", 66, 70, 115, 30},
    {1005, AutoCheckBox, "Fullscreen", 14, 92, 49, 10},
    {1006, AutoCheckBox, "Wait for VSync", 77, 92, 60, 10},
    {-1, GroupBox, "Sound", 7, 115, 181, 61},
    {-1, Label, "Device", 14, 131, 22, 8},
    {1007, DropDownList, "", 66, 129, 115, 30},
    {-1, Label, "Output Method", 14, 151, 46, 8},
    {1008, DropDownList, "", 66, 148, 115, 30},
    {-1, GroupBox, "Misc", 7, 184, 181, 31},
    {1009, AutoCheckBox, "Show Stats", 14, 196, 51, 10},
    {1010, AutoCheckBox, "Create Log", 69, 196, 51, 10},
};
const int controlCount = (int)(sizeof controls / sizeof controls[0]);

const char* className(Kind kind) {
  switch (kind) {
    case Label: return "Static";
    case DropDownList: return "ComboBox";
    default: return "Button";
  }
}

// The style each kind is made with: every control is a visible child; the
// buttons, lists and check boxes are tab stops; the lists drop down with a
// vertical scroll bar.
DWORD styleOf(Kind kind) {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case DefaultPushButton: return child | WS_TABSTOP | BS_DEFPUSHBUTTON;
    case PushButton: return child | WS_TABSTOP | BS_PUSHBUTTON;
    case GroupBox: return child | BS_GROUPBOX;
    case Label: return child | SS_LEFT;
    case DropDownList: return child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    case AutoCheckBox: return child | WS_TABSTOP | BS_AUTOCHECKBOX;
  }
  return 0;
}

INT_PTR CALLBACK quietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// What the dialog manager asked for when it made each control: its style and
// its rectangle in pixels, seen by a hook before the control can change
// either (a drop-down list keeps only an edit line's height and hands its
// scroll bar to the list it drops).
struct Created {
  DWORD style;
  RECT rect;
};
std::vector<Created> created;
HWND dialogMade = nullptr;  // the first window made: the dialog itself

// Only the dialog's own controls count, not the windows they make inside.
LRESULT CALLBACK recordCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTA* create = ((CBT_CREATEWNDA*)lParam)->lpcs;
    if (!dialogMade)
      dialogMade = (HWND)wParam;
    else if (create->hwndParent == dialogMade)
      created.push_back({(DWORD)create->style, {create->x, create->y, create->x + create->cx, create->y + create->cy}});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The dialog manager converts a control's position and its size from dialog
// units each on its own, so the size is mapped apart from the position.
RECT dialogUnitsToPixels(HWND dialog, int x, int y, int width, int height) {
  RECT units = {x, y, width, height};
  MapDialogRect(dialog, &units);
  return {units.left, units.top, units.left + units.right, units.top + units.bottom};
}

std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

void checkControl(HWND dialog, HWND control, const Created& made, const Expected& expected, int index) {
  std::string name = "control " + std::to_string(index) + " (\"" + expected.text + "\", id " +
                     std::to_string(expected.id) + ")";
  int id = GetDlgCtrlID(control);
  if (id != expected.id) fail(name + ": id " + std::to_string(id));
  char text[256] = "";
  GetClassNameA(control, text, sizeof text);
  if (lstrcmpiA(text, className(expected.kind)) != 0) fail(name + ": class " + text);
  if (made.style != styleOf(expected.kind))
    fail(name + ": style " + hex(made.style) + ", not " + hex(styleOf(expected.kind)));
  GetWindowTextA(control, text, sizeof text);
  if (expected.kind != DropDownList && std::strcmp(text, expected.text) != 0)
    fail(name + ": text \"" + text + "\"");
  RECT want = dialogUnitsToPixels(dialog, expected.x, expected.y, expected.width, expected.height);
  if (!EqualRect(&want, &made.rect)) fail(name + ": made at " + rectText(made.rect) + ", not " + rectText(want));
  if (expected.kind != DropDownList) {
    RECT placed;
    GetWindowRect(control, &placed);
    MapWindowPoints(HWND_DESKTOP, dialog, (POINT*)&placed, 2);
    if (!EqualRect(&want, &placed)) fail(name + ": placed at " + rectText(placed) + ", not " + rectText(want));
  }
}

// The dialog's own record in the extended template: style, size and font.
void checkTemplate() {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(5));  // RT_DIALOG
  if (!found) return fail("no dialog resource 101");
  const BYTE* bytes = (const BYTE*)LockResource(LoadResource(nullptr, found));
  DWORD size = SizeofResource(nullptr, found);
  auto word = [&](DWORD at) { return at + 2 <= size ? (unsigned)(bytes[at] | bytes[at + 1] << 8) : 0u; };
  auto dword = [&](DWORD at) { return word(at) | word(at + 2) << 16; };
  if (word(0) != 1 || word(2) != 0xFFFF) return fail("dialog 101 is not an extended template");
  DWORD style = dword(12);
  const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
  if (style != wanted) fail("template style " + hex(style) + ", not " + hex(wanted));
  if (word(16) != (unsigned)controlCount) fail("template holds " + std::to_string(word(16)) + " controls");
  if (word(22) != 195 || word(24) != 241)
    fail("template size " + std::to_string(word(22)) + " x " + std::to_string(word(24)));
  // Menu, class and caption follow as 0-terminated UTF-16 strings (or an ordinal).
  DWORD at = 26;
  std::string caption;
  for (int field = 0; field < 3; ++field) {
    if (word(at) == 0xFFFF) {
      at += 4;
      continue;
    }
    for (; at < size && word(at) != 0; at += 2)
      if (field == 2) caption += (char)word(at);
    at += 2;
  }
  if (caption != "Settings") fail("template caption \"" + caption + "\"");
  unsigned points = word(at), weight = word(at + 2);
  std::string face;
  for (DWORD c = at + 6; c < size && word(c) != 0; c += 2) face += (char)word(c);
  if (points != 9 || weight != 400 || face != "Arial")
    fail("template font " + face + " " + std::to_string(points) + " pt weight " + std::to_string(weight));
}

void checkDialog(HWND dialog) {
  char text[64] = "";
  GetWindowTextA(dialog, text, sizeof text);
  if (std::strcmp(text, "Settings") != 0) fail(std::string("caption \"") + text + "\"");
  RECT client;
  GetClientRect(dialog, &client);
  RECT want = dialogUnitsToPixels(dialog, 0, 0, 195, 241);
  if (!EqualRect(&want, &client)) fail("client area " + rectText(client) + ", not " + rectText(want));

  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) children.push_back(child);
  if ((int)children.size() != controlCount) fail(std::to_string(children.size()) + " controls");
  if (created.size() != children.size()) fail(std::to_string(created.size()) + " controls seen made");
  for (int i = 0; i < controlCount && i < (int)children.size() && i < (int)created.size(); ++i)
    checkControl(dialog, children[i], created[i], controls[i], i);

  // Tab from Start runs through the tab stops in template order and back.
  std::vector<int> tabStops;
  for (const Expected& c : controls)
    if (styleOf(c.kind) & WS_TABSTOP) tabStops.push_back(c.id);
  HWND at = GetDlgItem(dialog, tabStops[0]);
  for (size_t i = 1; i <= tabStops.size(); ++i) {
    at = GetNextDlgTabItem(dialog, at, FALSE);
    int wanted = tabStops[i % tabStops.size()];
    if (!at || GetDlgCtrlID(at) != wanted) {
      fail("tab stop " + std::to_string(i) + " is id " + std::to_string(at ? GetDlgCtrlID(at) : 0) + ", not " +
           std::to_string(wanted));
      break;
    }
  }

  LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(defaultId) != DC_HASDEFID || LOWORD(defaultId) != 1011)
    fail("default button " + hex((unsigned long)defaultId) + ", not Start (1011)");
}

// The icon's pixels as 0xAARRGGBB, top row first; empty when unreadable.
std::vector<uint32_t> iconPixels(HICON icon, int size) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return {};
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = size;
  format.bmiHeader.biHeight = -size;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels((size_t)size * size, 0);
  HDC screenDc = GetDC(nullptr);
  int rows = info.hbmColor ? GetDIBits(screenDc, info.hbmColor, 0, size, pixels.data(), &format, DIB_RGB_COLORS) : 0;
  ReleaseDC(nullptr, screenDc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (rows != size) pixels.clear();
  return pixels;
}

// The small and large icons load at the system's sizes and are the Linux
// window icon's drawing at that size, pixel for pixel.
void checkIcon() {
  const int sizes[][2] = {{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)},
                          {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}};
  for (const auto& size : sizes) {
    std::string name = "icon 102 at " + std::to_string(size[0]) + " x " + std::to_string(size[1]);
    HICON icon = (HICON)LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102), IMAGE_ICON, size[0], size[1], 0);
    if (!icon) {
      fail(name + " does not load");
      continue;
    }
    std::vector<uint32_t> got = iconPixels(icon, size[0]);
    std::vector<uint32_t> drawn = windowIconPixels(size[0]);
    DestroyIcon(icon);
    if (got.size() != drawn.size()) {
      fail(name + ": pixels unreadable");
      continue;
    }
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i] != drawn[i]) {
        fail(name + ": pixel " + std::to_string(i % size[0]) + "," + std::to_string(i / size[0]) + " is " +
             hex(got[i]) + ", drawn " + hex(drawn[i]));
        break;
      }
    }
  }
}

void checkVersion() {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));  // RT_VERSION
  if (!found) return fail("no version resource");
  DWORD size = SizeofResource(nullptr, found);
  std::vector<BYTE> copy((const BYTE*)LockResource(LoadResource(nullptr, found)),
                         (const BYTE*)LockResource(LoadResource(nullptr, found)) + size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(copy.data(), "\\", (void**)&fixed, &length) || !fixed) return fail("no fixed version record");
  DWORD high = MAKELONG(VV_VERSION_MINOR, VV_VERSION_MAJOR), low = MAKELONG(VV_VERSION_BUILD, VV_VERSION_PATCH);
  if (fixed->dwFileVersionMS != high || fixed->dwFileVersionLS != low)
    fail("file version " + hex(fixed->dwFileVersionMS) + " " + hex(fixed->dwFileVersionLS));
  char* text = nullptr;
  if (!VerQueryValueA(copy.data(), "\\StringFileInfo\\040904b0\\ProductVersion", (void**)&text, &length) || !text ||
      std::strcmp(text, VV_VERSION_TEXT) != 0)
    fail(std::string("product version text ") + (text ? text : "(none)"));
}

}  // namespace

int main() {
  checkTemplate();
  HHOOK hook = SetWindowsHookExA(WH_CBT, recordCreation, nullptr, GetCurrentThreadId());
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101), nullptr, quietDialogProc, 0);
  if (hook) UnhookWindowsHookEx(hook);
  if (!dialog) {
    fail("dialog 101 cannot be created");
  } else {
    checkDialog(dialog);
    DestroyWindow(dialog);
  }
  checkIcon();
  checkVersion();
  return finishChecks("dialog layout");
}
