// The Windows settings dialog driven as a person would: keys and clicks go
// to the real dialog (resource 101 and its procedure) from a second thread
// while runSettingsDialog runs the modal loop, and each case checks what
// Start wrote to the Screen, or that leaving wrote `accepted` false without
// a message. Escape must leave the dialog open. Sound device names come from
// SDL in UTF-8 and must read right in the dialog, read back as UTF-16.
//
// A plain program: one "FAIL: ..." line per difference, exit code 1 when
// there was any, 0 otherwise. Runs under Wine.
#define SDL_MAIN_HANDLED
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "app/display_modes.h"
#include "app/log.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "app/settings_dialog_ids.h"
#include "platform/message_box.h"
#include "tests/windows/plain_check.h"

Log coreLog;

namespace {

std::atomic<int> messagesShown{0};


void countMessage(const char* text, const char* caption, MessageIcon) {
  std::printf("message box: %s: %s\n", caption, text);
  ++messagesShown;
}

int desktopWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int desktopHeight() { return GetSystemMetrics(SM_CYSCREEN); }

DisplayMode mode(int width, int height, int refresh) {
  return {displayModeOf(width, height, 32, refresh), modeLabel(width, height, refresh)};
}

// Two adapters. The first has a mode of the desktop's size at 60 and 75 Hz
// (its desktop runs the later one, which is preselected) and formats with 0, 4, 8, 8 and 2 samples;
// the second has one mode and no formats.
void fillScreen(Screen& screen) {
  screen = Screen();
  DisplayDevice first;
  first.description = "First Adapter";
  first.maxAnisotropy = 16.0f;
  first.modes = {mode(1024, 768, 60), mode(desktopWidth(), desktopHeight(), 60),
                 mode(desktopWidth(), desktopHeight(), 75)};
  first.desktopMode = displayModeOf(desktopWidth(), desktopHeight(), 32, 75);
  for (int samples : {0, 4, 8, 8, 2}) first.pixelFormats.push_back({(int)first.pixelFormats.size() + 1, samples});
  DisplayDevice second;
  second.index = 1;
  second.description = "Second Adapter";
  second.modes = {mode(800, 600, 60)};
  screen.devices = {first, second};
  screen.soundDrivers = {"Speakers", "Headphones"};
}

HWND findDialog() {
  for (int tries = 0; tries < 200; ++tries) {
    HWND dialog = FindWindowA("#32770", "Settings");
    if (dialog && IsWindowVisible(dialog)) return dialog;
    Sleep(50);
  }
  return nullptr;
}

void pressKey(HWND target, WPARAM key) {
  PostMessageA(target, WM_KEYDOWN, key, 1);
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// Long enough for the modal loop to take what was posted.
void settle() { Sleep(400); }

std::string itemText(HWND dialog, int list, int index) {
  char text[256] = "";
  if (SendDlgItemMessageA(dialog, list, CB_GETLBTEXTLEN, index, 0) < (LRESULT)sizeof text)
    SendDlgItemMessageA(dialog, list, CB_GETLBTEXT, index, (LPARAM)text);
  return text;
}

int itemCount(HWND dialog, int list) { return (int)SendDlgItemMessageA(dialog, list, CB_GETCOUNT, 0, 0); }

// Runs the dialog on this thread while `drive` works it from another; the
// dialog is closed by force if `drive` left it open.
void runCase(const char* name, Screen& screen, const std::function<void(HWND)>& drive) {
  std::printf("case: %s\n", name);
  std::thread driver([&] {
    HWND dialog = findDialog();
    if (!dialog) return fail(std::string(name) + ": the dialog did not appear");
    drive(dialog);
    for (int tries = 0; tries < 100 && IsWindowVisible(dialog); ++tries) Sleep(50);
    if (IsWindowVisible(dialog)) {
      // A dialog that does not end would hold the modal loop for ever.
      fail(std::string(name) + ": the dialog is still open");
      ExitProcess(1);
    }
  });
  if (runSettingsDialog(screen) != 0) fail(std::string(name) + ": runSettingsDialog failed");
  driver.join();
}

void expectEqual(const std::string& what, long got, long wanted) {
  if (got != wanted) fail(what + " is " + std::to_string(got) + ", not " + std::to_string(wanted));
}

void returnStartsWithTheChoices() {
  Screen screen;
  fillScreen(screen);
  runCase("Escape leaves it open, Return starts", screen, [](HWND dialog) {
    const char* methods[] = {"Auto detect best method", "DirectSound", "Windows Multimedia", "OpenAL 1.1+", "ASIO",
                             "No Sound"};
    expectEqual("output methods", itemCount(dialog, IDC_OUTPUT_METHOD), 6);
    for (int i = 0; i < 6; ++i)
      if (itemText(dialog, IDC_OUTPUT_METHOD, i) != methods[i])
        fail("output method " + std::to_string(i) + " reads " + itemText(dialog, IDC_OUTPUT_METHOD, i));
    const char* samples[] = {"None", "4 samples", "8 samples", "2 samples"};
    expectEqual("antialiasing entries", itemCount(dialog, IDC_ANTIALIASING), 4);
    for (int i = 0; i < 4; ++i)
      if (itemText(dialog, IDC_ANTIALIASING, i) != samples[i])
        fail("antialiasing " + std::to_string(i) + " reads " + itemText(dialog, IDC_ANTIALIASING, i));

    pressKey(GetDlgItem(dialog, IDC_START), VK_ESCAPE);
    settle();
    if (!IsWindowVisible(dialog)) return fail("Escape closed the dialog");

    SendDlgItemMessageA(dialog, IDC_OUTPUT_METHOD, CB_SETCURSEL, 2, 0);  // Windows Multimedia
    SendDlgItemMessageA(dialog, IDC_SOUND_DEVICE, CB_SETCURSEL, 1, 0);
    SendDlgItemMessageA(dialog, IDC_ANISOTROPY, CB_SETCURSEL, 3, 0);     // 8
    CheckDlgButton(dialog, IDC_VSYNC, BST_UNCHECKED);
    // Tab twice from Start, past Exit, to the device list: Return there
    // belongs to the default button.
    pressKey(GetDlgItem(dialog, IDC_START), VK_TAB);
    pressKey(GetDlgItem(dialog, IDC_EXIT), VK_TAB);
    pressKey(GetDlgItem(dialog, IDC_DEVICE), VK_RETURN);
  });
  if (!screen.accepted) fail("Return did not start");
  expectEqual("deviceIndex", screen.deviceIndex, 0);
  expectEqual("modeIndex (the desktop's mode)", screen.modeIndex, 2);
  expectEqual("width", screen.width, desktopWidth());
  expectEqual("height", screen.height, desktopHeight());
  expectEqual("samples (8 preselected)", screen.samples, 8);
  expectEqual("anisotropy", (long)screen.anisotropy, 8);
  expectEqual("vsync", screen.vsync, 0);
  expectEqual("fullscreen", screen.fullscreen, 1);
  expectEqual("soundDriver", screen.soundDriver, 1);
  expectEqual("outputType (Windows Multimedia)", screen.outputType, 7);
}

void anotherAdapterRefillsOnlyTheResolutions() {
  Screen screen;
  fillScreen(screen);
  runCase("another adapter", screen, [](HWND dialog) {
    HWND devices = GetDlgItem(dialog, IDC_DEVICE);
    SendMessageA(devices, CB_SETCURSEL, 1, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DEVICE, CBN_SELENDOK), (LPARAM)devices);
    expectEqual("resolutions of the second adapter", itemCount(dialog, IDC_RESOLUTION), 1);
    if (itemText(dialog, IDC_RESOLUTION, 0) != "800 x 600, 32 bpp @ 60 Hz")
      fail("second adapter's mode reads " + itemText(dialog, IDC_RESOLUTION, 0));
    expectEqual("antialiasing entries kept", itemCount(dialog, IDC_ANTIALIASING), 4);
    pressKey(GetDlgItem(dialog, IDC_START), VK_RETURN);
  });
  if (!screen.accepted) fail("Return did not start");
  expectEqual("deviceIndex", screen.deviceIndex, 1);
  expectEqual("modeIndex", screen.modeIndex, 0);
  expectEqual("width", screen.width, 800);
  expectEqual("height", screen.height, 600);
}

// The names as SDL gives them (UTF-8), and as the list must hold them.
void soundDeviceNamesReadAsTheyAreCalled() {
  struct Name {
    const char* utf8;
    const wchar_t* shown;
  };
  const Name names[] = {
      {"Kopfhörer (USB Audio)", L"Kopfhörer (USB Audio)"},
      {"Динамики", L"Динамики"},
      {"スピーカー ★", L"スピーカー ★"},
  };
  Screen screen;
  fillScreen(screen);
  screen.soundDrivers.clear();
  for (const Name& name : names) screen.soundDrivers.push_back(name.utf8);
  runCase("sound device names beyond ASCII", screen, [&](HWND dialog) {
    expectEqual("sound devices", itemCount(dialog, IDC_SOUND_DEVICE), 3);
    for (int i = 0; i < 3; ++i) {
      wchar_t text[256] = L"";
      if (SendDlgItemMessageW(dialog, IDC_SOUND_DEVICE, CB_GETLBTEXTLEN, i, 0) < 256)
        SendDlgItemMessageW(dialog, IDC_SOUND_DEVICE, CB_GETLBTEXT, i, (LPARAM)text);
      if (std::wstring(text) != names[i].shown) fail("sound device " + std::to_string(i) + " does not read as called");
    }
    // What the closed list shows: the chosen one.
    SendDlgItemMessageW(dialog, IDC_SOUND_DEVICE, CB_SETCURSEL, 2, 0);
    wchar_t shown[256] = L"";
    GetDlgItemTextW(dialog, IDC_SOUND_DEVICE, shown, 256);
    if (std::wstring(shown) != names[2].shown) fail("the chosen sound device does not read as called");
    pressKey(GetDlgItem(dialog, IDC_START), VK_RETURN);
  });
  if (!screen.accepted) fail("Return did not start");
  expectEqual("soundDriver", screen.soundDriver, 2);
}

void everyWayOutLeavesQuietly() {
  struct Way {
    const char* name;
    void (*leave)(HWND dialog);
  };
  const Way ways[] = {
      {"Exit", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDC_EXIT), BM_CLICK, 0, 0); }},
      {"Tab to Exit, Return", [](HWND dialog) {
         pressKey(GetDlgItem(dialog, IDC_START), VK_TAB);
         pressKey(GetDlgItem(dialog, IDC_EXIT), VK_RETURN);
       }},
      {"the close box", [](HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [](HWND dialog) { PostMessageA(dialog, WM_SYSKEYDOWN, VK_F4, 0x20000001); }},
  };
  for (const Way& way : ways) {
    Screen screen;
    fillScreen(screen);
    screen.accepted = true;
    int shownBefore = messagesShown;
    runCase(way.name, screen, [&](HWND dialog) { way.leave(dialog); });
    if (screen.accepted) fail(std::string(way.name) + " started the show");
    if (messagesShown != shownBefore) fail(std::string(way.name) + " showed a message");
    expectEqual(std::string(way.name) + ": width untouched", screen.width, 1024);
  }
}

}  // namespace

int main() {
  setMessageBoxSink(countMessage);
  returnStartsWithTheChoices();
  anotherAdapterRefillsOnlyTheResolutions();
  soundDeviceNamesReadAsTheyAreCalled();
  everyWayOutLeavesQuietly();
  return finishChecks("settings dialog");
}
