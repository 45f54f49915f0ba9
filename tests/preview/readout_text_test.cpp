// The readout's lines: the show time's format, the section with its
// transition, and the transport's state, against texts written by hand from
// the schedule.
#include <gtest/gtest.h>

#include "demo/demo.h"
#include "demo/show_schedule.h"
#include "tools/preview/readout_text.h"
#include "tools/preview/transport.h"

namespace {

TEST(PreviewReadout, ShowTimeIsMinutesSecondsMilliseconds) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.0, "0:00.000"}, {9.0005, "0:09.000"}, {61.5, "1:01.500"}, {106.7, "1:46.700"},
               {245.9999, "4:05.999"}, {246.0, "4:06.000"}, {-1.0, "0:00.000"}};
  // Milliseconds are cut, not rounded: 9.0005 gives 0:09.000, and 245.9999 gives 4:05.999. A
  // negative time reads 0:00.000, and minutes are not zero-padded.
  for (const auto& c : cases) EXPECT_EQ(formatShowTime(c.seconds), c.text) << c.seconds;
}

TEST(PreviewReadout, SectionNamesTheEntriesAndTheTransitionUnderWay) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {1.5, "intro, fade from black 1.50 of 3.00 s"},
      {50.0, "intro"},
      {77.37, "intro, fade to white 0.15 of 0.30 s"},
      {77.6, "tunnel, fade from white 0.08 of 0.30 s"},
      {108.7, "tunnel + greetings, cross-fade 2.00 of 4.00 s"},
      {120.0, "greetings"},
      {155.0, "greetings + end logo, wipe 1.00 of 2.00 s"},
      {231.5, "end logo, fade to black 0.50 of 1.00 s"},
      {238.0, "closing picture"},
      {245.0, "after the show"},
  };
  // A transition shows its elapsed and whole length to two decimals, so 1.5 s into the 3 s fade
  // from black reads 1.50 of 3.00 s. A cross-fade or wipe joins both sections with +.
  for (const auto& c : cases) EXPECT_EQ(sectionText(c.seconds), c.text) << c.seconds;
}

// start comes before seek. The first press of KeyLoop at 20 s sets only the loop's start; the
// second, after the seek to 25.25, sets its end. KeyPlayPause between them turns playing into
// paused.
TEST(PreviewReadout, TransportStateAndLoop) {
  Transport transport;
  transport.start(Demo::showLength, showBoundaries());
  transport.seek(20.0);
  EXPECT_EQ(transportText(transport), "playing");
  transport.press(KeyLoop);
  transport.press(KeyPlayPause);
  EXPECT_EQ(transportText(transport), "paused, loop from 0:20.000");
  transport.seek(25.25);
  transport.press(KeyLoop);
  EXPECT_EQ(transportText(transport), "paused, loop 0:20.000 - 0:25.250");
}

}  // namespace
