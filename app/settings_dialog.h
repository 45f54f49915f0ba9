// How Screen::init takes the Settings: the settings dialog, or whatever a test
// puts in its place.
//
// A provider fills the Settings fields of `screen` and sets `accepted`; it
// returns 0 when it ran (accepted or not) and 1 when it could not run at all
// (it has then reported why). The show binary always uses the dialog (GTK 3
// on Linux, dialog resource IDD_SETTINGS on Windows); it takes no options.
#pragma once

class Screen;

typedef int (*SettingsProvider)(Screen& screen);

// The modal "Settings" dialog (settings_dialog_gtk.cpp, settings_dialog_win32.cpp).
int runSettingsDialog(Screen& screen);

// Screen::init calls this; runSettingsDialog unless a test replaced it.
extern SettingsProvider settingsProvider;
