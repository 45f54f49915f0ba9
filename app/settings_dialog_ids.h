// The resource numbers of the Windows build: the settings dialog template,
// its controls and the program icon. The resource script and the C++ code
// both include this file, so a control found by id is the control the
// template made. Plain #defines only: the resource compiler reads it too.
#pragma once

#define IDD_SETTINGS 101
#define IDI_PROGRAM 102

#define IDC_DEVICE 1001
#define IDC_RESOLUTION 1002
#define IDC_ANTIALIASING 1003
#define IDC_ANISOTROPY 1004
#define IDC_FULLSCREEN 1005
#define IDC_VSYNC 1006
#define IDC_SOUND_DEVICE 1007
#define IDC_OUTPUT_METHOD 1008
#define IDC_SHOW_STATS 1009
#define IDC_CREATE_LOG 1010
#define IDC_START 1011
#define IDC_EXIT 1012
