// The preview's transport as a table of key presses, and the boundary list
// against times read by hand off the show's schedule tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "demo/demo.h"
#include "demo/show_schedule.h"
#include "tools/preview/transport.h"

namespace {

const double showEnd = Demo::showLength;

Transport showTransport(double time, bool paused) {
  Transport transport;
  transport.start(showEnd, showBoundaries());
  transport.time = time;
  transport.paused = paused;
  return transport;
}

struct KeyCase {
  const char* label;
  double from;
  bool paused;
  TransportKey key;
  bool shift;
  double expected;
  bool jumps;
  bool pausedAfter;
};

// Expected boundaries come from the tables by hand: the intro's fade from
// black ends at 3 s; the first overlay fades in at 15.6 s over 1 s; the cross
// -fade starts at 106.7 s, when the tunnel's last headline (92.6 to 107.7 s)
// is still on; the closing picture fades out from 242 s to 244 s.
const KeyCase keyCases[] = {
    {"left clamps at the start", 0.4, false, KeyBack, false, 0.0, true, false},
    {"left", 100.0, false, KeyBack, false, 99.0, true, false},
    {"shift left", 100.0, false, KeyBack, true, 90.0, true, false},
    {"shift left clamps at the start", 5.0, true, KeyBack, true, 0.0, true, true},
    {"right", 100.0, false, KeyForward, false, 101.0, true, false},
    {"right clamps at the end", 245.5, false, KeyForward, false, showEnd, true, false},
    {"shift right clamps at the end", 240.0, true, KeyForward, true, showEnd, true, true},
    {"home", 123.4, true, KeyHome, false, 0.0, true, true},
    {"space pauses", 50.0, false, KeyPlayPause, false, 50.0, false, true},
    {"space resumes", 50.0, true, KeyPlayPause, false, 50.0, false, false},
    {"page down from 0: the intro's fade ends", 0.0, false, KeyNextBoundary, false, 3.0, true, false},
    {"page down from a boundary goes past it", 3.0, false, KeyNextBoundary, false, 15.6, true, false},
    {"page down from a float's width before it", 15.5999999, false, KeyNextBoundary, false, 16.6, true, false},
    {"page up from the cross-fade's start", 106.7, false, KeyPrevBoundary, false, 93.4, true, false},
    {"page down from the cross-fade's start", 106.7, false, KeyNextBoundary, false, 106.9, true, false},
    {"page down near the end: the picture's fade", 240.0, false, KeyNextBoundary, false, 242.0, true, false},
    {"page down after the last boundary: the end", 244.0, false, KeyNextBoundary, false, showEnd, true, false},
    {"page up at 0 stays", 0.0, false, KeyPrevBoundary, false, 0.0, true, false},
    {"period while paused", 10.0, true, KeyStepForward, false, 10.0 + 1.0 / 60, true, true},
    {"comma while paused", 10.0, true, KeyStepBack, false, 10.0 - 1.0 / 60, true, true},
    {"comma at 0 clamps", 0.0, true, KeyStepBack, false, 0.0, true, true},
    {"period at the end clamps", showEnd, true, KeyStepForward, false, showEnd, true, true},
    {"period while playing does nothing", 10.0, false, KeyStepForward, false, 10.0, false, false},
    {"comma while playing does nothing", 10.0, false, KeyStepBack, false, 10.0, false, false},
};

TEST(PreviewTransport, KeysMoveTheShowTime) {
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.label);
    Transport transport = showTransport(c.from, c.paused);
    bool jumped = transport.press(c.key, c.shift);
    EXPECT_NEAR(transport.time, c.expected, 1e-5);
    EXPECT_EQ(jumped, c.jumps);
    EXPECT_EQ(transport.paused, c.pausedAfter);
  }
}

// A sequence: L presses and wall time between them, then what playback does.
struct LoopCase {
  const char* label;
  double markA, markB;   // the times of the first two L presses (B < 0: one press)
  double playFrom;       // then playback starts here
  double play;           // and runs this long in one step
  double expected;
  bool jumps;
};

const LoopCase loopCases[] = {
    {"crossing B returns to A", 20.0, 25.0, 24.5, 1.0, 20.0, true},
    {"reaching B exactly returns to A", 20.0, 25.0, 24.0, 1.0, 20.0, true},
    {"inside the loop plays on", 20.0, 25.0, 21.0, 1.0, 22.0, false},
    {"marked backwards makes the same loop", 25.0, 20.0, 24.5, 1.0, 20.0, true},
    {"after B (a seek past it) plays on", 20.0, 25.0, 30.0, 1.0, 31.0, false},
    {"A alone is no loop", 20.0, -1.0, 24.5, 1.0, 25.5, false},
    {"B on A is not taken", 20.0, 20.0, 20.5, 1.0, 21.5, false},
};

TEST(PreviewTransport, LoopReturnsFromBToA) {
  for (const LoopCase& c : loopCases) {
    SCOPED_TRACE(c.label);
    Transport transport = showTransport(c.markA, false);
    EXPECT_FALSE(transport.press(KeyLoop));
    if (c.markB >= 0) {
      transport.seek(c.markB);
      EXPECT_FALSE(transport.press(KeyLoop));
    }
    transport.seek(c.playFrom);
    EXPECT_EQ(transport.advance(c.play), c.jumps);
    EXPECT_NEAR(transport.time, c.expected, 1e-9);
  }
}

TEST(PreviewTransport, ThirdLoopPressClears) {
  Transport transport = showTransport(20.0, false);
  transport.press(KeyLoop);
  transport.seek(25.0);
  transport.press(KeyLoop);
  ASSERT_TRUE(transport.loopSet());
  transport.press(KeyLoop);
  EXPECT_FALSE(transport.loopSet());
  EXPECT_FALSE(transport.advance(1.0));
  EXPECT_NEAR(transport.time, 26.0, 1e-9);
}

TEST(PreviewTransport, PlaybackStopsAtTheEndAndPausedTimeStands) {
  Transport transport = showTransport(245.0, false);
  EXPECT_FALSE(transport.advance(2.0));
  EXPECT_EQ(transport.time, showEnd);
  EXPECT_TRUE(transport.paused);
  EXPECT_FALSE(transport.advance(1.0));
  EXPECT_EQ(transport.time, showEnd);
}

// The sections the tools report by tile the show: each timeline row alone,
// between the cross-fade or wipe that brings it in and the one that takes it
// out, then the black frames after the last row.
TEST(PreviewTransport, SectionsComeFromTheScheduleTables) {
  const struct {
    const char* name;
    float start, end;
  } expected[] = {{"intro", 0.0f, 77.52f},       {"tunnel", 77.52f, 106.7f},         {"cross-fade", 106.7f, 110.7f},
                  {"greetings", 110.7f, 154.0f}, {"wipe", 154.0f, 156.0f},           {"end logo", 156.0f, 232.0f},
                  {"closing picture", 232.0f, 244.0f}, {"black, flash only", 244.0f, Demo::showLength}};
  std::vector<ShowSection> sections = showSections(Demo::showLength);
  ASSERT_EQ(sections.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < sections.size(); ++i) {
    EXPECT_STREQ(sections[i].name, expected[i].name) << i;
    EXPECT_FLOAT_EQ(sections[i].start, expected[i].start) << expected[i].name;
    EXPECT_FLOAT_EQ(sections[i].end, expected[i].end) << expected[i].name;
  }
}

// The list is exactly the schedule's: each timeline entry's, overlay's and
// headline's start and end, and the ends of their fades and transitions,
// read off the tables by hand; each only once (times that meet within a
// float's width, such as the third headline's fade out and the fourth's
// start at 123.3 s, are one), in order.
TEST(PreviewTransport, BoundariesAreExactlyTheScheduleTablesTimes) {
  Transport transport = showTransport(0.0, false);
  const std::vector<double>& b = transport.boundaries;
  const double expected[] = {
      0.0,    3.0,                                          // the intro's fade from black
      15.6,   16.6,  25.3,  26.3,  27.3,  30.0,  31.0,  32.0,  // the opening overlays
      45.5,   46.0,  46.5,  47.0,  48.0,  49.0,  50.0,         // the title out, the credits in
      54.0,   55.0,  56.0,  57.0,  58.0,                       // the credits out
      77.22,  77.52, 77.82, 78.32, 78.52,                      // the white flash, the tunnel's first plate and section
      92.6,   93.4,                                            // the first two headlines cross
      106.7,  106.9, 107.7, 108.7, 109.7, 110.7, 111.1,        // the cross-fade and what crosses it
      123.0,  123.3, 124.0, 124.1, 125.0,                      // sections and headlines swap
      138.4,  138.6, 139.4, 140.2, 140.4,                      //
      154.0,  154.2, 155.0, 155.8, 156.0,                      // the wipe
      169.8,  170.1, 170.8, 170.9, 171.7, 171.8,               //
      185.0,  185.1, 185.9, 186.0, 186.7, 187.0,               //
      200.2,  200.8, 201.0, 201.8,                             //
      216.0,  216.8,                                           // the last headline out
      231.0,  232.0, 233.0, 242.0, 244.0,                      // the fade to black, the closing picture
  };
  ASSERT_EQ(b.size(), std::size(expected)) << ::testing::PrintToString(b);
  for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], expected[i], 1e-4) << "boundary " << i;
  ASSERT_TRUE(std::is_sorted(b.begin(), b.end()));
  EXPECT_EQ(std::adjacent_find(b.begin(), b.end()), b.end());
}

}  // namespace
