// The settings dialog's logic: what the lists hold, what is preselected, and
// what Start writes (fields, log summary) or refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/log.h"
#include "app/screen.h"
#include "app/settings_model.h"
#include "audio/output_methods.h"
#include "audio/output_methods_linux.h"
#include "tests/dialog/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Lists are compared whole, so both order and repeats count.
typedef std::vector<std::string> Items;

// Twelve formats with repeated counts give one entry per count, in the order each is first met; 8
// is entry 3 of {0, 2, 4, 8, 16}, so it is preselected.
TEST(SettingsModel, SampleListHasEachCountOnceInOrderWithEightPreselected) {
  Screen screen;
  fillFixtureScreen(screen, {0, 0, 2, 2, 4, 4, 8, 8, 16, 16, 0, 8});
  SettingsModel model;
  model.fill(screen);
  EXPECT_EQ(model.antialiasingItems, (Items{"None", "2 samples", "4 samples", "8 samples", "16 samples"}));
  EXPECT_EQ(model.sampleChoices, (std::vector<int>{0, 2, 4, 8, 16}));
  EXPECT_EQ(model.antialiasingSelection, 3);

  // Start runs inside a temporary working directory so any file it writes lands there.
  Log log;
  TempDir dir;
  CurrentDirectory here(dir.path);
  ASSERT_EQ(model.start(screen, log), 0);
  EXPECT_EQ(screen.samples, 8);
}

TEST(SettingsModel, WithoutAnEightSampleFormatNoneStaysSelected) {
  struct Case {
    std::initializer_list<int> samples;
    size_t items;
  };
  // No case has an 8-sample format: {0, 4, 4, 0} gives None and 4 samples, no formats or only
  // zeros give None alone, and {16, 2} gives three entries. Entry 0 holds the count 0 even where
  // no format has it.
  const Case cases[] = {{{0, 4, 4, 0}, 2}, {{}, 1}, {{0, 0}, 1}, {{16, 2}, 3}};
  for (const Case& c : cases) {
    Screen screen;
    fillFixtureScreen(screen, c.samples);
    SettingsModel model;
    model.fill(screen);
    EXPECT_EQ(model.antialiasingItems.size(), c.items);
    EXPECT_EQ(model.antialiasingSelection, 0);
    EXPECT_EQ(model.sampleChoices[0], 0);
  }
}

TEST(SettingsModel, SampleListHoldsAtMostSixteenCounts) {
  Screen screen;
  fillFixtureScreen(screen, {});
  // Forty formats with counts 1 to 40: the list keeps None plus 1 to 15, sixteen entries in all.
  for (int s = 1; s <= 40; ++s) screen.devices[0].pixelFormats.push_back({s, s});
  SettingsModel model;
  model.fill(screen);
  EXPECT_EQ(model.sampleChoices.size(), 16u);
  EXPECT_EQ(model.antialiasingItems.size(), 16u);
  EXPECT_EQ(model.antialiasingItems.back(), "15 samples");
  EXPECT_EQ(model.antialiasingSelection, 8);  // "8 samples" is entry 8
}

TEST(SettingsModel, ChangingTheDeviceRefillsOnlyTheResolutions) {
  Screen screen;
  fillFixtureScreen(screen, {0, 4, 8});
  SettingsModel model;
  model.fill(screen);
  // A selection made before the device change must survive it, along with both lists.
  model.anisotropySelection = 2;
  Items antialiasing = model.antialiasingItems;
  Items anisotropy = model.anisotropyItems;

  model.selectDevice(screen, 1);
  EXPECT_EQ(model.resolutionItems, (Items{"800 x 600, 32 bpp @ 60 Hz", "1280 x 720, 32 bpp @ 60 Hz"}));
  // Display 1's desktop, 1280x720 at 60 Hz, is its second mode, so entry 1 is preselected.
  EXPECT_EQ(model.resolutionSelection, 1);
  EXPECT_EQ(model.antialiasingItems, antialiasing);
  // With {0, 4, 8}, 8 samples is entry 2, preselected by fill and left alone by selectDevice.
  EXPECT_EQ(model.antialiasingSelection, 2);
  EXPECT_EQ(model.anisotropyItems, anisotropy);
  EXPECT_EQ(model.anisotropySelection, 2);

  Log log;
  TempDir dir;
  CurrentDirectory here(dir.path);
  ASSERT_EQ(model.start(screen, log), 0);
  EXPECT_EQ(screen.deviceIndex, 1u);
  EXPECT_EQ(screen.modeIndex, 1u);
  EXPECT_EQ(screen.width, 1280);
  EXPECT_EQ(screen.height, 720);
  // Still the first display's list: matched later against display 1's empty
  // format list, which means no multisampling.
  EXPECT_EQ(screen.samples, 8);

  model.selectDevice(screen, 7);  // not a listed device: nothing changes
  EXPECT_EQ(model.deviceSelection, 1);
  EXPECT_EQ(model.resolutionItems.size(), 2u);
}

TEST(SettingsModel, AnisotropyListHoldsPowersOfTwoUpToTheLimit) {
  struct Case {
    float limit;
    Items items;
  };
  // Powers of two from 2 up to the limit: 8.5 stops at 8, and a limit of 1, 0 or NaN lists None
  // alone.
  const Case cases[] = {
      {16.0f, {"None", "2", "4", "8", "16"}},
      {8.5f, {"None", "2", "4", "8"}},
      {2.0f, {"None", "2"}},
      {1.0f, {"None"}},
      {0.0f, {"None"}},
      {std::numeric_limits<float>::quiet_NaN(), {"None"}},
  };
  for (const Case& c : cases) {
    Screen screen;
    fillFixtureScreen(screen, {});
    screen.devices[0].maxAnisotropy = c.limit;
    screen.devices[1].maxAnisotropy = 64.0f;  // never consulted
    SettingsModel model;
    model.fill(screen);
    EXPECT_EQ(model.anisotropyItems, c.items) << c.limit;
    EXPECT_EQ(model.anisotropySelection, 0);
  }

  Screen screen;
  fillFixtureScreen(screen, {});
  // An infinite limit still ends the list, at 1048576, which is 2 to the 20th.
  screen.devices[0].maxAnisotropy = std::numeric_limits<float>::infinity();
  SettingsModel model;
  model.fill(screen);
  EXPECT_EQ(model.anisotropyItems.back(), "1048576");  // bounded, never endless
}

TEST(SettingsModel, AnisotropyIsTwoToTheSelectedIndexAndOneForNone) {
  struct Case {
    int selection;
    float value;
  };
  // Selection n gives 2 to the n, so 3 gives 8 and 4 gives 16, while None at 0 gives 1 rather than
  // 0.
  const Case cases[] = {{0, 1.0f}, {1, 2.0f}, {3, 8.0f}, {4, 16.0f}};
  for (const Case& c : cases) {
    Screen screen;
    fillFixtureScreen(screen, {});
    SettingsModel model;
    model.fill(screen);
    model.anisotropySelection = c.selection;
    Log log;
    ASSERT_EQ(model.start(screen, log), 0);
    EXPECT_EQ(screen.anisotropy, c.value) << c.selection;
  }
}

TEST(SettingsModel, StartWithoutCreateLogWritesNoFile) {
  TempDir dir;
  CurrentDirectory here(dir.path);
  Screen screen;
  fillFixtureScreen(screen, {8});
  SettingsModel model;
  model.fill(screen);
  model.fullscreen = false;
  model.showStats = true;
  Log log;
  ASSERT_EQ(model.start(screen, log), 0);
  // With createLog off the log stays disabled and no Core.log appears; the size comes from
  // Primary's preselected desktop mode, 1280x1024, and vsync stays on as fill set it.
  EXPECT_FALSE(log.enabled);
  EXPECT_TRUE(readBinaryFile(dir.file("Core.log")).empty());
  EXPECT_TRUE(screen.accepted);
  EXPECT_EQ(screen.width, 1280);
  EXPECT_EQ(screen.height, 1024);
  EXPECT_FALSE(screen.fullscreen);
  EXPECT_TRUE(screen.vsync);
  EXPECT_TRUE(screen.showStats);
  EXPECT_FALSE(screen.createLog);
}

TEST(SettingsModel, StartWithCreateLogWritesTheSummaryAfterLogCreated) {
  TempDir dir;
  CurrentDirectory here(dir.path);
  Screen screen;
  fillFixtureScreen(screen, {0, 4, 8});
  SettingsModel model;
  model.fill(screen);
  model.createLog = true;
  model.vsync = false;
  model.antialiasingSelection = 1;
  model.anisotropySelection = 4;
  Log log;
  ASSERT_EQ(model.start(screen, log), 0);
  EXPECT_TRUE(screen.createLog);
  // Flushing puts the buffered summary in the file before it is read back.
  log.stream.flush();
  // The summary follows "log created." line by line; antialiasing entry 1 here is 4 samples, and
  // anisotropy entry 4 is x16.
  EXPECT_EQ(readTextFile(dir.file("Core.log")),
            "log created.\n"
            "Resolution: 1280x1024\n"
            "Fullscreen: 1\n"
            "VSync: 0\n"
            "AA samples: 4 samples\n"
            "Aniso level: x16\n");
}

TEST(SettingsModel, SoundDriverAndOutputMethod) {
  struct Case {
    bool drivers;
    int driverSelection;
    int outputSelection;
    int expectedDriver;
    int expectedOutput;
  };
  const Case cases[] = {
      {true, 1, 5, 1, OutputNoSound},
      {true, 0, 0, 0, OutputAutodetect},
      {true, 0, 3, 0, OutputAlsa},
      {false, -1, 1, -1, OutputPulseAudio},  // no drivers: -1, the default device
      {true, 0, -1, 0, 42},                  // no method selected: the field keeps its value
  };
  for (const Case& c : cases) {
    Screen screen;
    fillFixtureScreen(screen, {});
    if (!c.drivers) screen.soundDrivers.clear();
    // 42 matches no method, so the case with no method selected shows whether Start left the field
    // untouched.
    screen.outputType = 42;
    SettingsModel model;
    model.fill(screen);
    if (!c.drivers) {
      EXPECT_EQ(model.soundDeviceSelection, -1);
    }
    // Selections are set directly, as the dialog would set them, before Start copies them into
    // soundDriver and outputType.
    model.soundDeviceSelection = c.driverSelection;
    model.outputMethodSelection = c.outputSelection;
    Log log;
    ASSERT_EQ(model.start(screen, log), 0);
    EXPECT_EQ(screen.soundDriver, c.expectedDriver);
    EXPECT_EQ(screen.outputType, c.expectedOutput);
  }
}

TEST(SettingsModel, OutputMethodListIsThePlatformTable) {
  Screen screen;
  fillFixtureScreen(screen, {});
  SettingsModel model;
  model.fill(screen);
  // The six entries in table order, starting at entry 0; the device and sound lists hold the
  // fixture's names unchanged.
  EXPECT_EQ(model.outputMethodItems,
            (Items{"Auto detect best method", "PulseAudio", "PipeWire", "ALSA", "JACK", "No Sound"}));
  EXPECT_EQ(model.outputMethodSelection, 0);
  EXPECT_EQ(model.deviceItems, (Items{"Primary", "Secondary"}));
  EXPECT_EQ(model.soundDeviceItems, (Items{"Speakers", "Headphones"}));
}

TEST(SettingsModel, StartRefusesWithoutADeviceOrAMode) {
  struct Case {
    bool noDevices;
    bool noModes;
  };
  // Neither a machine with no displays nor a display with no modes can start: Start returns 1 and
  // leaves the screen as it was, with width still 1024 and anisotropy still 0.
  const Case cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    Screen screen;
    fillFixtureScreen(screen, {});
    if (c.noDevices) screen.devices.clear();
    if (c.noModes) screen.devices[0].modes.clear();
    SettingsModel model;
    model.fill(screen);
    EXPECT_FALSE(model.canStart());
    Log log;
    EXPECT_EQ(model.start(screen, log), 1);
    EXPECT_FALSE(screen.accepted);
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.anisotropy, 0.0f);
  }
}

TEST(SettingsModel, CheckBoxesStartFromTheScreenAndLeaveClearsAccepted) {
  Screen screen;
  fillFixtureScreen(screen, {});
  // The check boxes take the screen's values at fill, so both changed flags must show up in the
  // model.
  screen.fullscreen = false;
  screen.showStats = true;
  SettingsModel model;
  model.fill(screen);
  EXPECT_FALSE(model.fullscreen);
  EXPECT_TRUE(model.vsync);
  EXPECT_TRUE(model.showStats);
  EXPECT_FALSE(model.createLog);
  screen.accepted = true;
  // leave is the path out without Start, and it clears accepted even though it was set.
  model.leave(screen);
  EXPECT_FALSE(screen.accepted);
}

}  // namespace
