// How Screen::init takes the Settings: the settings dialog, or whatever a test
// puts in its place.
//
// A provider fills the Settings fields of `screen` and sets `accepted`; it
// returns 0 when it ran (accepted or not) and 1 when it could not run at all
// (it has then reported why). The show binary always uses the GTK dialog; it
// takes no options.
#pragma once

class Screen;

typedef int (*SettingsProvider)(Screen& screen);

// The modal "Settings" dialog (GTK 3).
int runSettingsDialog(Screen& screen);

// Screen::init calls this; runSettingsDialog unless a test replaced it.
extern SettingsProvider settingsProvider;
