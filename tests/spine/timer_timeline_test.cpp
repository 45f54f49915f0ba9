// The show clock and the frame loop's ending, on a fixed clock.
#include <gtest/gtest.h>

#include "app/timer.h"
#include "demo/demo.h"
#include "platform/counter.h"
#include "platform/events.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/gl_test_context.h"

namespace {
// Sets the counter to 1000 s before each test, so every time a test sets is an offset from a
// nonzero counter reading; TearDown hands the counter back.
struct FixedClockTest : ::testing::Test {
  void SetUp() override {
    installFixedClock();
    setFixedClockSeconds(1000.0);
  }
  void TearDown() override { uninstallFixedClock(); }
};
}  // namespace

TEST_F(FixedClockTest, TimerReadsSecondsSinceTheLastRestart) {
  Timer timer;
  // The fixed counter reports 1e9 ticks a second, so one tick is a nanosecond.
  EXPECT_DOUBLE_EQ(timer.secondsPerTick, 1e-9);
  setFixedClockSeconds(1002.5);
  EXPECT_FLOAT_EQ(timer.read(), 2.5f);
  // elapsed counts ticks: 2.5 s at 1e9 ticks a second is 2500000000.
  EXPECT_EQ(timer.elapsed, 2500000000);
  timer.restart();
  EXPECT_FLOAT_EQ(timer.read(), 0.0f);
  setFixedClockSeconds(1000.0 + 246.25);
  // Measured from the restart at 1002.5 s: 1246.25 - 1002.5 = 243.75.
  EXPECT_FLOAT_EQ(timer.read(), 243.75f);
}

namespace {
bool noFrequency(int64_t*) { return false; }
bool anyCounter(int64_t* ticks) {
  *ticks = 123456789;
  return true;
}
// The frequency query fails, so secondsPerTick stays 0 and read gives 0 whatever tick count the
// counter returns.
const CounterSource missingCounter = {noFrequency, anyCounter};
}  // namespace

TEST(Timer, WithoutACounterTheClockStaysAtZero) {
  setCounterSource(&missingCounter);
  Timer timer;
  EXPECT_EQ(timer.secondsPerTick, 0.0);
  EXPECT_EQ(timer.read(), 0.0f);
  // Resets the source the way uninstallFixedClock does, so later tests do not see the missing
  // counter.
  setCounterSource(nullptr);
}

TEST(Timeline, SpansAreHalfOpen) {
  TimelineEntry intro;
  intro.start = 0.0f;
  intro.end = 77.52f;
  TimelineEntry tunnel;
  tunnel.start = 77.52f;
  tunnel.end = 110.7f;
  EXPECT_TRUE(entryActive(intro, 0.0f));
  EXPECT_TRUE(entryActive(intro, 77.51f));
  // The end is excluded and the next entry's start included, so at 77.52 only the tunnel is
  // active.
  EXPECT_FALSE(entryActive(intro, 77.52f));
  EXPECT_TRUE(entryActive(tunnel, 77.52f));
  EXPECT_FALSE(entryActive(tunnel, 110.7f));
}

namespace {
// Counts the local times it was drawn at.
struct RecordingScene : Effect {
  std::vector<float>* times;
  explicit RecordingScene(std::vector<float>* t) : times(t) {}
  int init() override { return 0; }
  void draw(float localTime) override { times->push_back(localTime); }
};

// Drains queued events until the first quit event, storing its code; events after it stay queued.
bool quitPosted(int* code) {
  SDL_Event event;
  while (pollEvent(&event))
    if (isQuitEvent(event, code)) return true;
  return false;
}
}  // namespace

TEST_F(FixedClockTest, FramesDrawActiveEntriesInOrderAndEndAfter246Seconds) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(64, 64));
  std::vector<float> first, second;
  Demo show;
  // The two entries overlap from 106.7 s to 110.7 s.
  show.addEffect(new RecordingScene(&first), 0.0f, 110.7f, 0, 0, 0, 0);
  show.addEffect(new RecordingScene(&second), 106.7f, 156.0f, 0, 0, 0, 0);
  // Restarting at counter 1000 s makes show time equal step.t - 1000.
  show.clock.restart();

  int code = -1;
  struct Step {
    double t;
    size_t firstCount, secondCount;
    bool quits;
  } steps[] = {
      {1000.0 + 50.0, 1, 0, false},
      {1000.0 + 108.7, 2, 1, false},
      {1000.0 + 200.0, 2, 1, false},
      {1000.0 + 245.9, 2, 1, false},
      {1000.0 + 246.1, 2, 1, true},
  };
  // Traced: at 50 s only the first entry draws; at 108.7 s both do; at 200 s and 245.9 s neither;
  // only at 246.1 s is a quit posted.
  for (const Step& step : steps) {
    setFixedClockSeconds(step.t);
    show.frame();
    EXPECT_EQ(first.size(), step.firstCount) << step.t;
    EXPECT_EQ(second.size(), step.secondCount) << step.t;
    EXPECT_EQ(quitPosted(&code), step.quits) << step.t;
  }
  EXPECT_EQ(code, 0);
  // One frame for each of the five steps.
  EXPECT_EQ(show.frameCount, 5u);
  EXPECT_NEAR(first[1], 108.7f, 1e-3);
  // Local time is show time minus the entry's start: 108.7 - 106.7 = 2.
  EXPECT_NEAR(second[0], 2.0f, 1e-3);
}

// The timeline holds 64 entries; one more is refused, and the members after
// the table keep their values.
TEST(Timeline, AnEntryPastTheTableIsRefused) {
  Demo show;
  std::vector<float> times;
  for (uint32_t i = 0; i < Demo::maxEntries + 1; ++i)
    show.addEffect(new RecordingScene(&times), (float)i, (float)i + 1.0f, 0, 0, 0, 0);
  EXPECT_EQ(show.entryCount, Demo::maxEntries);
  // The 64th accepted entry was added with i = 63.
  EXPECT_EQ(show.entries[Demo::maxEntries - 1].start, 63.0f);
  EXPECT_EQ(show.spectrum, nullptr);
  EXPECT_EQ(show.verivurid.items.size(), 0u);
}
