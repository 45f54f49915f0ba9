// What the settings dialog preselects and what it starts with, on every
// system: each adapter's resolution comes from that adapter's own desktop
// mode, through the same mode filter the enumeration uses; and the sound
// device the user picked under an output method is the device that opens,
// through SDL's backend calls as the output makes them, each backend with a
// device list of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/display_modes.h"
#include "app/log.h"
#include "app/screen.h"
#include "app/settings_model.h"
#include "audio/audio_output.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "tests/dialog/screen_fixture.h"
#include "tests/support/message_capture.h"

namespace {

struct RawMode {
  int w, h, refresh;
};

struct AdapterCase {
  const char* what;
  std::vector<RawMode> modes;  // as the system lists them
  RawMode desktop;             // its desktop mode; w 0: the system could not say
  size_t listed;               // entries in the resolution list
  const char* preselected;     // the entry selected
};

// One machine with every adapter of the table, as the enumeration makes it.
const std::vector<AdapterCase>& adapters() {
  static const std::vector<AdapterCase> table = {
      {"the primary, at the largest of its modes",
       {{1024, 768, 60}, {1280, 1024, 60}, {1920, 1080, 60}},
       {1920, 1080, 60},
       3,
       "1920 x 1080, 32 bpp @ 60 Hz"},
      {"a second monitor with a smaller desktop, at its desktop's rate",
       {{800, 600, 60}, {1280, 1024, 60}, {1280, 1024, 75}, {1920, 1080, 60}},
       {1280, 1024, 75},
       4,
       "1280 x 1024, 32 bpp @ 75 Hz"},
      {"a 59.94 Hz panel: every mode at 59 Hz",
       {{640, 480, 59}, {1280, 720, 59}, {1920, 1080, 59}},
       {1920, 1080, 59},
       3,
       "1920 x 1080, 32 bpp @ 59 Hz"},
      {"a desktop size no mode has: the largest mode inside it",
       {{640, 480, 60}, {800, 600, 60}, {1024, 768, 60}, {1280, 720, 60}, {1600, 900, 60}, {2560, 1440, 60}},
       {1536, 864, 60},
       6,
       "1280 x 720, 32 bpp @ 60 Hz"},
      {"every mode larger than the desktop: the smallest",
       {{1024, 768, 60}, {800, 600, 60}, {1280, 1024, 60}},
       {640, 400, 60},
       3,
       "800 x 600, 32 bpp @ 60 Hz"},
      {"one mode at refresh 0, as Xvfb reports it",
       {{1920, 1080, 0}},
       {1920, 1080, 0},
       1,
       "1920 x 1080, 32 bpp @ 0 Hz"},
      {"no desktop mode known: the smallest",
       {{1600, 1200, 60}, {800, 600, 60}, {1024, 768, 60}},
       {0, 0, 0},
       3,
       "800 x 600, 32 bpp @ 60 Hz"},
  };
  return table;
}

void fillMachine(Screen& screen) {
  screen.devices.clear();
  for (const AdapterCase& c : adapters()) {
    std::vector<SDL_DisplayMode> all;
    for (const RawMode& m : c.modes) all.push_back(fixtureMode(m.w, m.h, m.refresh));
    bool haveDesktop = c.desktop.w > 0;
    SDL_DisplayMode desktop = haveDesktop ? fixtureMode(c.desktop.w, c.desktop.h, c.desktop.refresh) : SDL_DisplayMode();
    DisplayDevice device;
    device.index = (int)screen.devices.size();
    device.description = device.name = c.what;
    device.modes = offeredModes(all, desktop, haveDesktop);
    if (haveDesktop) device.desktopMode = desktop;
    screen.devices.push_back(device);
  }
}

void expectPreselection(const SettingsModel& model, const Screen& screen, size_t adapter) {
  const AdapterCase& c = adapters()[adapter];
  SCOPED_TRACE(c.what);
  EXPECT_EQ(model.resolutionItems.size(), c.listed);
  ASSERT_GE(model.resolutionSelection, 0);
  ASSERT_LT(model.resolutionSelection, (int)model.resolutionItems.size());
  EXPECT_EQ(model.resolutionItems[model.resolutionSelection], c.preselected);
  EXPECT_TRUE(model.canStart());

  Screen started = screen;
  Log log;  // not created: Start writes no summary
  ASSERT_EQ(model.start(started, log), 0);
  const SDL_DisplayMode& mode = started.devices[adapter].modes[started.modeIndex].mode;
  EXPECT_EQ(modeLabel(started.width, started.height, mode.refresh_rate), c.preselected);
}

TEST(DeviceChoice, EachAdapterPreselectsItsOwnDesktopMode) {
  Screen screen;
  fillMachine(screen);
  SettingsModel model;
  model.fill(screen);
  expectPreselection(model, screen, 0);
  // Every other adapter as the dialog's device list would choose it, and
  // back to the first.
  for (size_t i = 1; i < adapters().size(); ++i) {
    model.selectDevice(screen, (int)i);
    expectPreselection(model, screen, i);
  }
  model.selectDevice(screen, 0);
  expectPreselection(model, screen, 0);
}

// Each backend lists its devices in an order of its own, so the same place
// in two lists names two devices, as PulseAudio's and ALSA's lists do.
const char* const sdlOwnChoice = "sdl-own-choice";
std::string currentBackend;
std::map<std::string, std::vector<std::string>> backendDevices;
std::string openedBackend, openedDevice;

const std::vector<std::string>& devicesOf(const std::string& backend) {
  auto found = backendDevices.find(backend);
  if (found != backendDevices.end()) return found->second;
  std::vector<std::string> names = {"Speakers", "HDMI", "Headphones", "USB Audio"};
  size_t turn = backendDevices.size() % names.size();
  std::vector<std::string> turned(names.begin() + turn, names.end());
  turned.insert(turned.end(), names.begin(), names.begin() + turn);
  for (std::string& name : turned) name += " (" + backend + ")";
  return backendDevices[backend] = turned;
}

int fakeInit(const char* driver) {
  currentBackend = driver ? driver : sdlOwnChoice;
  devicesOf(currentBackend);
  return 0;
}
void fakeQuit() { currentBackend.clear(); }
const char* fakeCurrent() { return currentBackend.empty() ? nullptr : currentBackend.c_str(); }
int fakeCount(int) { return currentBackend.empty() ? -1 : (int)devicesOf(currentBackend).size(); }
const char* fakeName(int index, int) {
  const std::vector<std::string>& names = devicesOf(currentBackend);
  return index >= 0 && index < (int)names.size() ? names[index].c_str() : nullptr;
}

SDL_AudioDeviceID recordOpen(const char* device, int, const SDL_AudioSpec*, SDL_AudioSpec*, int) {
  openedBackend = currentBackend;
  openedDevice = device ? device : "(the default device)";
  SDL_SetError("no sound device in this test");
  return 0;
}

void listWithSound(int outputType, std::vector<std::string>& names) { sound.listDevicesFor(outputType, names); }

TEST(DeviceChoice, ThePickedSoundDeviceOpensUnderEveryOutputMethod) {
  // SDL's audio starts for real on its silent driver; the backends and their
  // lists are the test's.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  const AudioBackendCalls sdlCalls = audioBackend;
  audioBackend = {fakeInit, fakeQuit, fakeCurrent, fakeCount, fakeName};
  openAudioDevice = recordOpen;
  fakeInit(nullptr);

  screen = Screen();
  fillFixtureScreen(screen, {});
  screen.soundDrivers.clear();
  ASSERT_EQ(sound.getDeviceName(screen.soundDrivers), 0);
  EXPECT_EQ(screen.soundDrivers, devicesOf(sdlOwnChoice));
  screen.soundDeviceLister = listWithSound;

  // SDL's own choice last as well: after the others were listed it is still
  // SDL's own backend that opens.
  std::vector<int> order;
  for (int i = 0; i < outputMethodCount; ++i)
    if (outputMethods[i].route == RouteSdl) order.push_back(i);
  order.push_back(0);
  ASSERT_GE(order.size(), 3u);
  for (int method : order) {
    for (int pick = 0; pick < 3; ++pick) {
      SCOPED_TRACE(std::string(outputMethods[method].text) + ", device " + std::to_string(pick));
      SettingsModel model;
      model.fill(screen);
      model.selectOutputMethod(method);
      ASSERT_GT((int)model.soundDeviceItems.size(), pick);
      EXPECT_EQ(model.soundDeviceSelection, 0);
      model.soundDeviceSelection = pick;
      const std::string picked = model.soundDeviceItems[pick];
      Log log;
      ASSERT_EQ(model.start(screen, log), 0);

      openedBackend.clear();
      openedDevice.clear();
      capturedMessages().clear();
      EXPECT_EQ(sound.init(), 1);  // the test's open refuses every device
      const char* driver = outputMethods[method].sdlDriver;
      EXPECT_EQ(openedBackend, driver ? driver : sdlOwnChoice);
      EXPECT_EQ(openedDevice, picked);
    }
  }

  // A method without an output lists nothing to pick.
  for (int i = 0; i < outputMethodCount; ++i) {
    if (outputMethods[i].route == RouteSdl) continue;
    SettingsModel model;
    model.fill(screen);
    model.selectOutputMethod(i);
    EXPECT_TRUE(model.soundDeviceItems.empty()) << outputMethods[i].text;
    EXPECT_EQ(model.soundDeviceSelection, -1);
  }

  // A device gone between the dialog and the start: the backend's default.
  screen.outputType = outputMethods[order[0]].outputType;
  screen.soundDeviceName = "Unplugged";
  openedDevice.clear();
  EXPECT_EQ(sound.init(), 1);
  EXPECT_EQ(openedDevice, "(the default device)");

  openAudioDevice = SDL_OpenAudioDevice;
  audioBackend = sdlCalls;
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
}

}  // namespace
