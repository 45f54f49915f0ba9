// The "Settings" dialog on Windows: dialog resource IDD_SETTINGS
// (app/show_resources.rc), the Win32 side of SettingsModel.
//
// The template gives the layout, the tab order and Start as the default
// button, so the dialog manager makes Return press Start (or the push button
// that has the focus) and starts with the focus on Start. Escape arrives as
// IDCANCEL, which is left unhandled: the dialog stays open. Exit, the close
// box and Alt+F4 (WM_CLOSE) are the model's leave: the show then ends
// quietly with exit code 1. A new device refills the resolution list, a new
// output method the sound device list.
//
// The dialog is a Unicode one (the W calls): its lists show the model's UTF-8
// texts, a sound device named "Kopfhörer" among them, converted once at the
// boundary (platform/text_windows.h). The manifest's Common Controls 6 give it
// the system's themed controls.
#include <windows.h>
#include <commctrl.h>

#include "app/log.h"
#include "app/screen.h"
#include "app/settings_dialog.h"
#include "app/settings_dialog_ids.h"
#include "app/settings_model.h"
#include "platform/message_box.h"
#include "platform/text_windows.h"

SettingsProvider settingsProvider = runSettingsDialog;

namespace {

struct DialogState {
  Screen* screen = nullptr;
  SettingsModel model;
};

void fillList(HWND dialog, int id, const std::vector<std::string>& items, int selection) {
  SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items)
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, (LPARAM)utf8ToWide(item).c_str());
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, (WPARAM)selection, 0);  // -1 leaves it empty
}

int selectionOf(HWND dialog, int id) {
  LRESULT index = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : (int)index;
}

void setTicked(HWND dialog, int id, bool ticked) { CheckDlgButton(dialog, id, ticked ? BST_CHECKED : BST_UNCHECKED); }

bool ticked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Start can only read settings from a chosen device and resolution.
void updateStartButton(HWND dialog, const SettingsModel& model) {
  EnableWindow(GetDlgItem(dialog, IDC_START), model.canStart() ? TRUE : FALSE);
}

void initDialog(HWND dialog, DialogState* state) {
  SettingsModel& model = state->model;
  model.fill(*state->screen);
  fillList(dialog, IDC_DEVICE, model.deviceItems, model.deviceSelection);
  fillList(dialog, IDC_RESOLUTION, model.resolutionItems, model.resolutionSelection);
  fillList(dialog, IDC_ANTIALIASING, model.antialiasingItems, model.antialiasingSelection);
  fillList(dialog, IDC_ANISOTROPY, model.anisotropyItems, model.anisotropySelection);
  setTicked(dialog, IDC_FULLSCREEN, model.fullscreen);
  setTicked(dialog, IDC_VSYNC, model.vsync);
  fillList(dialog, IDC_SOUND_DEVICE, model.soundDeviceItems, model.soundDeviceSelection);
  fillList(dialog, IDC_OUTPUT_METHOD, model.outputMethodItems, model.outputMethodSelection);
  setTicked(dialog, IDC_SHOW_STATS, model.showStats);
  setTicked(dialog, IDC_CREATE_LOG, model.createLog);
  updateStartButton(dialog, model);
}

void onDeviceChosen(HWND dialog, DialogState* state) {
  state->model.selectDevice(*state->screen, selectionOf(dialog, IDC_DEVICE));
  fillList(dialog, IDC_RESOLUTION, state->model.resolutionItems, state->model.resolutionSelection);
  updateStartButton(dialog, state->model);
}

void onOutputMethodChosen(HWND dialog, DialogState* state) {
  state->model.selectOutputMethod(selectionOf(dialog, IDC_OUTPUT_METHOD));
  fillList(dialog, IDC_SOUND_DEVICE, state->model.soundDeviceItems, state->model.soundDeviceSelection);
}

void onStart(HWND dialog, DialogState* state) {
  SettingsModel& model = state->model;
  model.deviceSelection = selectionOf(dialog, IDC_DEVICE);
  model.resolutionSelection = selectionOf(dialog, IDC_RESOLUTION);
  model.antialiasingSelection = selectionOf(dialog, IDC_ANTIALIASING);
  model.anisotropySelection = selectionOf(dialog, IDC_ANISOTROPY);
  model.soundDeviceSelection = selectionOf(dialog, IDC_SOUND_DEVICE);
  model.outputMethodSelection = selectionOf(dialog, IDC_OUTPUT_METHOD);
  model.fullscreen = ticked(dialog, IDC_FULLSCREEN);
  model.vsync = ticked(dialog, IDC_VSYNC);
  model.showStats = ticked(dialog, IDC_SHOW_STATS);
  model.createLog = ticked(dialog, IDC_CREATE_LOG);
  if (model.start(*state->screen, coreLog) == 0) EndDialog(dialog, 0);
}

void onLeave(HWND dialog, DialogState* state) {
  state->model.leave(*state->screen);
  EndDialog(dialog, 0);
}

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = (DialogState*)GetWindowLongPtrW(dialog, DWLP_USER);
  switch (message) {
    case WM_INITDIALOG:
      state = (DialogState*)lParam;
      SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)state);
      initDialog(dialog, state);
      return TRUE;  // the system gives the focus to Start, the first tab stop
    case WM_COMMAND:
      if (!state) return FALSE;
      if (LOWORD(wParam) == IDC_DEVICE && HIWORD(wParam) == CBN_SELENDOK) {
        onDeviceChosen(dialog, state);
        return FALSE;
      }
      if (LOWORD(wParam) == IDC_OUTPUT_METHOD && HIWORD(wParam) == CBN_SELENDOK) {
        onOutputMethodChosen(dialog, state);
        return FALSE;
      }
      if (LOWORD(wParam) == IDC_START && HIWORD(wParam) == BN_CLICKED) {
        onStart(dialog, state);
        return TRUE;
      }
      if (LOWORD(wParam) == IDC_EXIT && HIWORD(wParam) == BN_CLICKED) {
        onLeave(dialog, state);
        return TRUE;
      }
      return FALSE;  // IDCANCEL (Escape) among them: the dialog stays open
    case WM_CLOSE:
      if (state) onLeave(dialog, state);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int runSettingsDialog(Screen& screen) {
  DialogState state;
  state.screen = &screen;
  // Loads Common Controls 6 before the first control is made, so the dialog's
  // controls are its themed ones (older systems needed the call for that).
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), nullptr,
                                   settingsDialogProc, (LPARAM)&state);
  if (result == -1) {
    showMessageBox("DialogBoxParam() failed.", "Screen::init", MessageIconError);
    return 1;
  }
  return 0;
}
