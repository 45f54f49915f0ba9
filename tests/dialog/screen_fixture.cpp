/*
 * Builds the two-display Screen the dialog tests start from, without asking any display. Each
 * listed mode pairs a zeroed SDL_DisplayMode with the label modeLabel gives it, so expected labels
 * match what the settings model shows.
 */
#include "tests/dialog/screen_fixture.h"

#include "app/display_modes.h"

SDL_DisplayMode fixtureMode(int width, int height, int refresh, Uint32 format) {
  SDL_DisplayMode mode;
  // Zeroing first leaves every field not set below at 0, such as driverdata.
  SDL_zero(mode);
  mode.format = format;
  mode.w = width;
  mode.h = height;
  mode.refresh_rate = refresh;
  return mode;
}

static DisplayMode listed(int width, int height, int refresh) {
  return {fixtureMode(width, height, refresh), modeLabel(width, height, refresh)};
}

void fillFixtureScreen(Screen& screen, std::initializer_list<int> sampleCounts) {
  screen.devices.clear();
  DisplayDevice primary;
  primary.index = 0;
  primary.description = primary.name = "Primary";
  primary.maxAnisotropy = 16.0f;
  primary.modes = {listed(1024, 768, 60), listed(1280, 1024, 60), listed(1280, 1024, 75), listed(1280, 1024, 85),
                   listed(1600, 1200, 60)};
  primary.desktopMode = fixtureMode(1280, 1024, 85);
  int id = 1;
  // Ids count up from 1 in the order given, so repeated sample counts still get distinct format
  // ids.
  for (int samples : sampleCounts) primary.pixelFormats.push_back({id++, samples});
  DisplayDevice secondary;
  secondary.index = 1;
  secondary.description = secondary.name = "Secondary";
  secondary.modes = {listed(800, 600, 60), listed(1280, 720, 60)};
  secondary.desktopMode = fixtureMode(1280, 720, 60);
  screen.devices = {primary, secondary};
  screen.soundDrivers = {"Speakers", "Headphones"};
}
