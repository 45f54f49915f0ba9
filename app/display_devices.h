// The display adapters attached to the desktop, each with the full-screen
// modes the show offers (display_modes.h), in the system's order: SDL's
// displays on Linux (display_devices_linux.cpp), the Win32 adapter list on
// Windows (display_devices_windows.cpp). `maxAnisotropy` and `pixelFormats`
// are left for the enumeration to fill.
#pragma once
#include <vector>

#include "app/screen.h"

std::vector<DisplayDevice> listDisplayDevices();
