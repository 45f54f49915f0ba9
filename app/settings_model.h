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

class Screen;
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

  // Fills every list from `screen` and preselects; the desktop size picks
  // the resolution.
  void fill(const Screen& screen, int desktopWidth, int desktopHeight);
  // Another device was chosen: only the resolution list is refilled.
  void selectDevice(const Screen& screen, int index, int desktopWidth, int desktopHeight);
  bool canStart() const;
  // Start: creates the log first when asked, then writes the Settings fields,
  // the summary and `accepted`. 1 (nothing written) when there is no device
  // or resolution to read.
  int start(Screen& screen, Log& log) const;
  // Exit or closing the dialog.
  void leave(Screen& screen) const;

 private:
  void fillResolutions(const Screen& screen, int device, int desktopWidth, int desktopHeight);
};
