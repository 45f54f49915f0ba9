// The settings dialog's logic (see settings_model.h).
//
// The lists mirror what Screen found before the dialog: the antialiasing and
// anisotropy lists always describe the first display, the resolution list the
// chosen one. Preselection: the chosen display's own desktop mode (see
// preselectedMode), so Start never reads a missing entry; 8 samples when
// offered, else "None"; anisotropy "None"; the first sound device and output
// method. The sound device list is the one of the chosen output method's
// backend, and Start hands the chosen device on by name as well, so the
// device picked is the device that opens. The model owns nothing but its
// lists.
#include "app/settings_model.h"

#include <cmath>

#include "app/display_modes.h"
#include "app/log.h"
#include "app/screen.h"
#include "audio/output_methods.h"

void SettingsModel::fill(const Screen& screen) {
  deviceItems.clear();
  for (const DisplayDevice& device : screen.devices) deviceItems.push_back(device.description);
  deviceSelection = deviceItems.empty() ? -1 : 0;

  fillResolutions(screen, 0);

  antialiasingItems.assign(1, "None");
  sampleChoices.assign(1, 0);
  antialiasingSelection = 0;
  if (!screen.devices.empty()) {
    for (const PixelFormatChoice& format : screen.devices[0].pixelFormats) {
      int s = format.samples;
      if (s <= 0) continue;
      bool known = false;
      for (int choice : sampleChoices) known = known || choice == s;
      if (known || (int)sampleChoices.size() >= maxSampleChoices) continue;
      sampleChoices.push_back(s);
      antialiasingItems.push_back(std::to_string(s) + " samples");
    }
    for (size_t i = 0; i < sampleChoices.size(); ++i) {
      if (sampleChoices[i] == 8) antialiasingSelection = (int)i;
    }
  }

  // Powers of two up to the limit; the doubling stops far below overflow
  // whatever a driver reports.
  anisotropyItems.assign(1, "None");
  anisotropySelection = 0;
  float limit = screen.devices.empty() ? 1.0f : screen.devices[0].maxAnisotropy;
  for (long d = 2; d <= (1L << 20) && (float)d <= limit; d *= 2) anisotropyItems.push_back(std::to_string(d));

  fullscreen = screen.fullscreen;
  vsync = screen.vsync;

  soundDeviceItems = screen.soundDrivers;
  soundDeviceLister = screen.soundDeviceLister;
  soundDeviceSelection = soundDeviceItems.empty() ? -1 : 0;

  outputMethodItems.clear();
  for (int i = 0; i < outputMethodCount; ++i) outputMethodItems.push_back(outputMethods[i].text);
  outputMethodSelection = 0;

  showStats = screen.showStats;
  createLog = screen.createLog;
}

void SettingsModel::fillResolutions(const Screen& screen, int device) {
  resolutionItems.clear();
  resolutionSelection = -1;
  if (device < 0 || device >= (int)screen.devices.size()) return;
  const DisplayDevice& display = screen.devices[device];
  for (const DisplayMode& mode : display.modes) resolutionItems.push_back(mode.label);
  resolutionSelection = preselectedMode(display.modes, display.desktopMode);
}

void SettingsModel::selectDevice(const Screen& screen, int index) {
  if (index < 0 || index >= (int)deviceItems.size()) return;
  deviceSelection = index;
  fillResolutions(screen, index);
}

void SettingsModel::selectOutputMethod(int index) {
  if (index < 0 || index >= outputMethodCount) return;
  outputMethodSelection = index;
  soundDeviceItems.clear();
  if (soundDeviceLister) soundDeviceLister(outputMethods[index].outputType, soundDeviceItems);
  soundDeviceSelection = soundDeviceItems.empty() ? -1 : 0;
}

bool SettingsModel::canStart() const {
  return deviceSelection >= 0 && resolutionSelection >= 0 && deviceSelection < (int)deviceItems.size() &&
         resolutionSelection < (int)resolutionItems.size();
}

int SettingsModel::start(Screen& screen, Log& log) const {
  if (!canStart() || deviceSelection >= (int)screen.devices.size() ||
      resolutionSelection >= (int)screen.devices[deviceSelection].modes.size())
    return 1;

  screen.createLog = createLog;
  if (createLog) log.createLogFile();  // a failure has shown its box; the log stays off

  screen.deviceIndex = (unsigned)deviceSelection;
  screen.modeIndex = (unsigned)resolutionSelection;
  const SDL_DisplayMode& mode = screen.devices[deviceSelection].modes[resolutionSelection].mode;
  screen.width = mode.w;
  screen.height = mode.h;
  if (log.enabled) log.stream << "Resolution: " << screen.width << "x" << screen.height << std::endl;

  screen.fullscreen = fullscreen;
  if (log.enabled) log.stream << "Fullscreen: " << screen.fullscreen << std::endl;

  screen.vsync = vsync;
  if (log.enabled) log.stream << "VSync: " << screen.vsync << std::endl;

  int aa = antialiasingSelection;
  screen.samples = aa >= 0 && aa < (int)sampleChoices.size() ? sampleChoices[aa] : 0;
  if (log.enabled) log.stream << "AA samples: " << screen.samples << " samples" << std::endl;

  screen.anisotropy = anisotropySelection > 0 ? std::ldexp(1.0f, anisotropySelection) : 1.0f;
  if (log.enabled) log.stream << "Aniso level: x" << screen.anisotropy << std::endl;

  screen.soundDriver = soundDeviceSelection;
  bool listed = soundDeviceSelection >= 0 && soundDeviceSelection < (int)soundDeviceItems.size();
  screen.soundDeviceName = listed ? soundDeviceItems[soundDeviceSelection] : std::string();

  if (outputMethodSelection >= 0 && outputMethodSelection < outputMethodCount)
    screen.outputType = outputMethods[outputMethodSelection].outputType;

  screen.showStats = showStats;
  screen.accepted = true;
  return 0;
}

void SettingsModel::leave(Screen& screen) const { screen.accepted = false; }
