// SettingsModel: the settings dialog's logic, without a toolkit.
//
// The dialog shows these lists and check boxes, tells the model about a
// device change, and calls `start` on Start. The model fills and preselects
// the lists from what Screen found, writes the Settings fields on Start and
// the log summary when "Create Log" is ticked. It always keeps a valid
// device and resolution selection when the lists are not empty, and `start`
// refuses (returns 1, writes nothing) when they are.
#pragma once
#include <string>
#include <vector>

#include "app/screen.h"
class Log;

struct SettingsModel {
  static const int maxSampleChoices = 16;

  std::vector<std::string> deviceItems;
  std::vector<std::string> resolutionItems;
  std::vector<std::string> antialiasingItems;
  std::vector<std::string> anisotropyItems;
  std::vector<std::string> soundDeviceItems;
  std::vector<std::string> outputMethodItems;
  // Selected index of each list, -1 for none.
  int deviceSelection = -1;
  int resolutionSelection = -1;
  int antialiasingSelection = -1;
  int anisotropySelection = -1;
  int soundDeviceSelection = -1;
  int outputMethodSelection = -1;
  bool fullscreen = true;
  bool vsync = true;
  bool showStats = false;
  bool createLog = false;
  // Sample count of each antialiasing entry; entry 0 is "None".
  std::vector<int> sampleChoices;
  // The Screen's, taken by fill; null lists no devices.
  SoundDeviceLister soundDeviceLister = nullptr;

  // Fills every list from `screen` and preselects; the first device's
  // desktop mode picks the resolution (preselectedMode, display_modes.h).
  void fill(const Screen& screen);
  // Another device was chosen: only the resolution list is refilled, and
  // that device's own desktop mode picks the resolution.
  void selectDevice(const Screen& screen, int index);
  // Another output method was chosen: the sound device list becomes that
  // method's devices (the Screen's soundDeviceLister), the first one selected.
  void selectOutputMethod(int index);
  bool canStart() const;
  // Start: creates the log first when asked, then writes the Settings fields,
  // the summary and `accepted`. 1 (nothing written) when there is no device
  // or resolution to read.
  int start(Screen& screen, Log& log) const;
  // Exit or closing the dialog.
  void leave(Screen& screen) const;

 private:
  void fillResolutions(const Screen& screen, int device);
};

