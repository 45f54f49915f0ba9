// The transition arithmetic against the show's own schedules: veils, the
// cross-fade and wipe values, the bloom threshold, overlay and headline
// factors, the bar's fill steps and the 16:9 viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "demo/progress_bar.h"
#include "demo/show_schedule.h"
#include "demo/transitions.h"
#include "demo/viewport.h"

namespace {
TimelineEntry entryOf(const ScheduleRow& row) {
  TimelineEntry e;
  e.start = row.start;
  e.end = row.end;
  e.inKind = row.inKind;
  e.inDuration = row.inDuration;
  e.outKind = row.outKind;
  e.outDuration = row.outDuration;
  return e;
}

OverlayItem itemOf(const ScheduleRow& row) {
  OverlayItem item;
  item.start = row.start;
  item.end = row.end;
  item.inKind = row.inKind;
  item.inDuration = row.inDuration;
  item.outKind = row.outKind;
  item.outDuration = row.outDuration;
  return item;
}

// The veil an entry shows at t: its opacity and whether it is black; -1 when none.
float veilOpacity(const TimelineEntry& e, float t, bool* black) {
  float in = entryInFadeAmount(e, t), out = entryOutFadeAmount(e, t);
  if (out >= 0) {
    *black = fadeIsBlack(e.outKind);
    return fadeOpacity(e.outKind, out);
  }
  if (in >= 0) {
    *black = fadeIsBlack(e.inKind);
    return fadeOpacity(e.inKind, in);
  }
  return -1;
}
}  // namespace

TEST(Veils, TheShowsFadesAtKnownTimes) {
  struct Case {
    int row;
    float t;
    bool black;
    float opacity;
  } cases[] = {
      {0, 0.0f, true, 1.0f},     // the intro starts under an opaque black veil
      {0, 1.5f, true, 0.5f},     // half open
      {0, 3.0f, true, 0.0f},     // clear
      {0, 77.4f, false, 0.6f},   // the white flash out: 0.18 s into 0.3 s
      {1, 77.52f, false, 1.0f},  // the tunnel starts under opaque white
      {1, 77.67f, false, 0.5f},
      {3, 231.5f, true, 0.5f},   // the end logo half black
      {3, 231.99f, true, 0.99f},
  };
  for (const Case& c : cases) {
    bool black = false;
    float opacity = veilOpacity(entryOf(showScenes[c.row]), c.t, &black);
    EXPECT_NEAR(opacity, c.opacity, 2e-3) << "row " << c.row << " at " << c.t;
    EXPECT_EQ(black, c.black) << "row " << c.row << " at " << c.t;
  }
  bool black;
  EXPECT_LT(veilOpacity(entryOf(showScenes[0]), 40.0f, &black), 0.0f) << "no veil in the middle of the intro";
  EXPECT_LT(veilOpacity(entryOf(showScenes[4]), 240.0f, &black), 0.0f) << "the black screen has no transitions";
}

TEST(Veils, OpacityIsClampedAndKindsPickTheirDirection) {
  struct Case {
    int kind;
    float amount, opacity;
  } cases[] = {{1, -0.5f, 1.0f}, {1, 0.25f, 0.75f}, {2, 0.25f, 0.25f}, {3, 2.0f, 0.0f},
               {4, 2.0f, 1.0f},  {4, 0.0f, 0.0f},   {7, 0.25f, 0.75f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(fadeOpacity(c.kind, c.amount), c.opacity) << c.kind << " " << c.amount;
  EXPECT_TRUE(fadeIsBlack(1));
  EXPECT_TRUE(fadeIsBlack(2));
  EXPECT_FALSE(fadeIsBlack(3));
  EXPECT_FALSE(fadeIsBlack(4));
  EXPECT_FALSE(std::isnan(fadeOpacity(1, NAN)));
}

TEST(Composition, MixerFactorIsCappedAndTheWipeRunsFromMinusHalfToOneAndAHalf) {
  EXPECT_FLOAT_EQ(mixerFactor(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(mixerFactor(1.7f), 1.0f);
  struct Case {
    float factor, wipe;
  } cases[] = {{0.0f, -0.5f}, {0.25f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.5f}, {1.01f, 1.5f}, {3.0f, 1.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(wipeValue(c.factor), c.wipe) << c.factor;
  // The show's wipe: value t - 154.5 while it runs.
  const ScheduleRow& greetings = showScenes[2];
  const ScheduleRow& logo = showScenes[3];
  float wipeStart = greetings.end - greetings.outDuration, wipeEnd = logo.start + logo.inDuration;
  EXPECT_EQ(wipeStart, 154.0f);
  for (float t : {154.5f, 155.0f, 155.75f})
    EXPECT_NEAR(wipeValue((t - wipeStart) / (wipeEnd - wipeStart)), t - 154.5f, 1e-5) << t;
  // The cross-fade starts exactly where the incoming scene starts.
  EXPECT_EQ(showScenes[1].end - showScenes[1].outDuration, showScenes[2].start);
}

TEST(Bloom, ThresholdIsOneHalfAtZeroAndShimmersWithinTwoHundredths) {
  EXPECT_EQ(bloomThreshold(0.0f), 0.5f);
  float low = 1, high = 0;
  for (int i = 0; i < 2000; ++i) {
    float th = bloomThreshold(i * 0.0131f);
    low = std::min(low, th);
    high = std::max(high, th);
  }
  EXPECT_NEAR(low, 0.48f, 1e-3);
  EXPECT_NEAR(high, 0.52f, 1e-3);
  EXPECT_NEAR(bloomThreshold(3.14159265f / 48.0f), 0.52f, 1e-5);  // a quarter period
}

TEST(Overlays, CreditsAreActiveTogetherEachWithItsOwnFactor) {
  struct Case {
    float t;
    float factors[4];  // Orvinde, Kestrum, Drusko, Tinwe; -1 = not active
  } cases[] = {
      {46.5f, {0.5f, -1, -1, -1}},
      {49.5f, {1.0f, 1.0f, 1.0f, 0.5f}},
      {54.5f, {0.5f, 1.0f, 1.0f, 1.0f}},
      {57.5f, {-1, -1, -1, 0.5f}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      OverlayItem item = itemOf(showOverlays[3 + i]);
      bool active = item.start <= c.t && c.t < item.end;
      if (c.factors[i] < 0) {
        EXPECT_FALSE(active) << i << " at " << c.t;
        continue;
      }
      ASSERT_TRUE(active) << i << " at " << c.t;
      EXPECT_EQ(overlayPath(item), OverlayFader);
      EXPECT_NEAR(overlayFaderFactor(item, c.t), c.factors[i], 1e-4) << i << " at " << c.t;
    }
  }
}

TEST(Overlays, OnlyFaderAndCrossfadeCodesAreDrawn) {
  struct Case {
    int in, out;
    OverlayPath path;
  } cases[] = {{1, 2, OverlayFader},     {1, 4, OverlayFader},     {0, 2, OverlayFader},
               {6, 5, OverlayCrossfade}, {0, 5, OverlayCrossfade}, {6, 0, OverlayCrossfade},
               {3, 4, OverlayHidden},    {0, 0, OverlayHidden},    {2, 1, OverlayHidden}};
  for (const Case& c : cases) {
    OverlayItem item;
    item.inKind = c.in;
    item.outKind = c.out;
    EXPECT_EQ(overlayPath(item), c.path) << c.in << "/" << c.out;
  }
  // At start + inDuration exactly the factor is exactly 1; an item with in 1
  // and out 4 still fades out.
  OverlayItem item = itemOf(showOverlays[0]);
  EXPECT_EQ(overlayFaderFactor(item, item.start + item.inDuration), 1.0f);
  item.outKind = 4;
  EXPECT_NEAR(overlayFaderFactor(item, item.end - 0.25f), 0.25f, 1e-4);
  // The closing picture fades out over 2 s.
  EXPECT_NEAR(overlayFaderFactor(itemOf(showOverlays[14]), 243.0f), 0.5f, 1e-4);
}

TEST(Headlines, FadeAndTurnCodesGiveTheirFactorAndTurn) {
  struct Case {
    int row;
    float t, factor, turn;
  } cases[] = {
      {0, 77.92f, 0.5f, 0.0f},   // fades in over 0.8 s
      {0, 85.0f, 1.0f, 0.0f},
      {0, 93.0f, 1.0f, 0.5f},    // turns out to 180 degrees
      {1, 92.6f, 1.0f, -1.0f},   // turns in from -180 degrees
      {1, 93.0f, 1.0f, -0.5f},
      {1, 93.4f, 1.0f, 0.0f},    // facing the camera: no rotation
      {1, 107.3f, 0.5f, 0.0f},   // fades out over its last 0.8 s
      {2, 110.9f, 0.5f, 0.0f},   // fades in over 0.4 s
      {2, 123.7f, 1.0f, 0.5f},
      {3, 123.7f, 1.0f, -0.5f},
      {8, 216.4f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    float factor = -1, turn = -1;
    headlineFactorAndTurn(itemOf(showHeadlines[c.row]), c.t, &factor, &turn);
    EXPECT_NEAR(factor, c.factor, 2e-4) << "headline " << c.row + 1 << " at " << c.t;
    EXPECT_NEAR(turn, c.turn, 2e-4) << "headline " << c.row + 1 << " at " << c.t;
  }
}

TEST(ProgressBar, FillEdgesForTheFiveScenes) {
  const int32_t expected[] = {96, 192, 288, 384, 477};
  for (int step = 1; step <= 5; ++step) EXPECT_EQ(progressFillFor(480, 5, step), expected[step - 1]) << step;
  EXPECT_EQ(progressFillFor(480, 0, 1), 2) << "no entries: no division by zero";
  EXPECT_EQ(progressFillFor(4, 5, 1), 2) << "never below the left edge";
}

TEST(Viewport, SixteenByNineLetterboxedOrPillarboxed) {
  struct Case {
    int w, h, x, y, vw, vh;
  } cases[] = {
      {1024, 768, 0, 96, 1024, 576},  {1280, 1024, 0, 152, 1280, 720}, {1920, 1080, 0, 0, 1920, 1080},
      {1920, 1200, 0, 60, 1920, 1080}, {2560, 1080, 320, 0, 1920, 1080}, {800, 600, 0, 75, 800, 450},
  };
  for (const Case& c : cases) {
    Viewport v = showViewport(c.w, c.h);
    EXPECT_EQ(v.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.vw) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.vh) << c.w << "x" << c.h;
  }
}
