// Frames that a viewer of the running show, of a capture or of a frame
// rendered alone sees alike: the show's real scenes and soundtrack through the
// offline renderer, at a small size.
//
// - A frame rendered alone (the frames before it replayed, not drawn) is the
//   frame of a run from the show's start on the same fixed clock, byte for
//   byte, in every section; without the replay the stateful scenes differ.
// - The first frame of the cross-fade and of the wipe continues the outgoing
//   scene, at the frame rates whose clocks land on them exactly.
// - Around every boundary of the schedules, no frame differs strongly from
//   both its neighbours while they agree with each other.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/show_schedule.h"
#include "resources/loader.h"
#include "tests/compositing/frame_pops.h"
#include "tools/render/offline_renderer.h"

namespace {
const int width = 160, height = 90;

OfflineRenderer renderer;
bool loaded = false;

struct SeamlessFrames : ::testing::Test {
  static void SetUpTestSuite() {
    loaded = loader.open(VV_BIN_DIR "/data.zip") == 0 && renderer.open(width, height) == 0 &&
             renderer.load(nullptr, true) == 0;
  }
  static void TearDownTestSuite() { renderer.close(); }
  void SetUp() override { ASSERT_TRUE(loaded) << "the show did not load from " VV_BIN_DIR "/data.zip"; }

  // The frame a run from the start on a clock of `fps` draws at t.
  static Frame alone(double fps, float t) {
    renderer.fps = fps;
    renderer.replayTo(t);
    Frame rgba;
    renderer.render(t, &rgba);
    return rgba;
  }
};
}  // namespace

// Times in every section: the intro (before and after its spirals), the
// tunnel (closed and opening), the cross-fade, the greetings (before and after
// their letters), the wipe, the end logo (random cuts, then the final eye)
// and the closing picture. At 10 frames a second the run from 0 reaches the
// end in a couple of thousand small frames.
TEST_F(SeamlessFrames, AFrameRenderedAloneIsTheFrameOfARunFromTheStart) {
  const double fps = 10;
  const float times[] = {20.0f, 52.0f, 90.0f, 104.0f, 108.7f, 125.0f, 146.0f, 155.0f, 190.0f, 229.0f, 238.0f};
  std::map<float, Frame> run;
  renderer.fps = fps;
  renderer.replayTo(0.0f);
  Frame rgba;
  const float last = times[sizeof times / sizeof times[0] - 1];
  for (int64_t k = 0; renderer.clockFrameTime(k) <= last; ++k) {
    const float t = renderer.clockFrameTime(k);
    renderer.render(t, &rgba);
    for (float wanted : times)
      if (wanted == t) run[t] = rgba;
  }
  ASSERT_EQ(run.size(), sizeof times / sizeof times[0]) << "every time is a frame of the 10 fps clock";
  // Out of order, so each one rewinds to the start and replays.
  for (int i = (int)(sizeof times / sizeof times[0]) - 1; i >= 0; --i) {
    const float t = times[i];
    EXPECT_EQ(differingPixels(alone(fps, t), run[t]), 0u) << "at " << t << " s";
  }
  // The replay matters where scenes carry state: from their starting state
  // alone, the greetings and the end logo show another eye and no rings.
  for (float t : {125.0f, 190.0f}) {
    demo.rewindScenes();
    renderer.onClock = false;
    renderer.render(t, &rgba);
    EXPECT_GT(differingPixels(rgba, run[t]), (size_t)width * height / 4) << "at " << t << " s";
  }
}

// A run on one clock is no run on another: after frames at 10 a second, a
// replay at 24 starts from the start of the 24 fps clock, and gives the frame
// of a run at 24 from 0, not one that carries the 10 fps run's cuts and rings
// (24 fps frames fall between those of 10 fps, so the two runs' cuts and ring
// births differ).
TEST_F(SeamlessFrames, ChangingTheFrameRateReplaysFromTheStartOfTheNewClock) {
  const float t = 125.0f;  // the greetings: beat cuts and rings
  renderer.forgetSnapshots();
  const Frame at24 = alone(24.0, t);
  Frame rgba;
  renderer.fps = 10.0;
  renderer.replayTo(124.0f);
  renderer.render(124.0f, &rgba);
  EXPECT_EQ(differingPixels(alone(24.0, t), at24), 0u);
  // And back: the 24 fps run's snapshots are not the 10 fps clock's.
  renderer.forgetSnapshots();
  const Frame at10 = alone(10.0, t);
  renderer.fps = 24.0;
  renderer.replayTo(124.0f);
  renderer.render(124.0f, &rgba);
  EXPECT_EQ(differingPixels(alone(10.0, t), at10), 0u);
  EXPECT_GT(differingPixels(at10, at24), 0u) << "the two rates' runs should differ at " << t << " s";
}

// The clocks of 30, 50 and 60 frames a second land exactly on the start of
// the cross-fade (106.7 s) and of the wipe (154 s). The frame there must
// continue its neighbours: the outgoing scene, not the incoming one drawn
// over it.
TEST_F(SeamlessFrames, TheFirstFrameOfTheCrossFadeAndTheWipeContinuesTheOutgoingScene) {
  for (double fps : {30.0, 50.0, 60.0}) {
    for (float start : {showScenes[2].start, showScenes[3].start}) {
      const int64_t at = std::llround(start * fps);
      renderer.fps = fps;
      ASSERT_EQ(renderer.clockFrameTime(at), start) << fps << " fps lands on " << start;
      Frame before = alone(fps, renderer.clockFrameTime(at - 1));
      Frame first = alone(fps, start);
      Frame after = alone(fps, renderer.clockFrameTime(at + 1));
      const double neighbours = meanDifference(before, after);
      std::ostringstream where;
      where << start << " s at " << fps << " fps: neighbours differ by " << neighbours;
      EXPECT_LT(meanDifference(before, first), 1.0 + neighbours) << where.str();
      EXPECT_LT(meanDifference(first, after), 1.0 + neighbours) << where.str();
    }
  }
}

// Around every boundary of the show's schedules at 60 frames a second, three
// frames either side: a frame that differs strongly from both neighbours
// while they agree is a one-frame pop. A cut on the beat changes the picture
// for good, so its frames agree with one neighbour and do not count.
TEST_F(SeamlessFrames, NoFrameAroundAScheduleBoundaryPopsOut) {
  const double fps = 60;
  renderer.fps = fps;
  std::vector<double> boundaries = showBoundaries();
  ASSERT_GT(boundaries.size(), 60u);
  // Each frame once, in clock order, so the replay only ever moves forward.
  std::set<int64_t> wanted;
  for (double boundary : boundaries)
    for (int64_t k = std::llround(boundary * fps) - 4; k <= std::llround(boundary * fps) + 4; ++k)
      if (k >= 0) wanted.insert(k);
  std::map<int64_t, Frame> frames;
  for (int64_t k : wanted) frames[k] = alone(fps, renderer.clockFrameTime(k));
  int checked = 0;
  std::string why;
  for (double boundary : boundaries) {
    const int64_t centre = std::llround(boundary * fps);
    for (int64_t k = centre - 3; k <= centre + 3; ++k) {
      if (k < 1) continue;
      EXPECT_FALSE(popsOut(frames[k - 1], frames[k], frames[k + 1], &why))
          << "the frame at " << renderer.clockFrameTime(k) << " s, by " << boundary << " s, " << why;
      ++checked;
    }
  }
  EXPECT_GT(checked, 400);
}
