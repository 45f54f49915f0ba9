// The music as it plays: the output side that keeps what is heard on the show
// clock.
//
// The show clock is the master. Every output buffer is filled with the track
// frames that belong to the moment the buffer will be heard (the counter now
// plus one device buffer of latency); a device that runs a little fast or slow
// is pulled back by playing up to 5% faster or slower, and one that falls far
// behind (a stall) skips ahead, while one far ahead waits in silence.
#pragma once
#include <atomic>
#include <cstdint>

class MusicStream;

// Called on the output thread with every buffer as it is handed to the device
// (stereo floats) and the counter reading at that moment: the sync
// measurement's seam.
typedef void (*OutputTap)(const float* stereo, int frames, int64_t ticks, void* user);

class MusicChannel {
 public:
  int64_t startTicks = 0;       // counter value when the music started (show time 0)
  double ticksPerSecond = 0.0;  // counter frequency
  int deviceRate = 0;           // frames per second the device plays
  int latencyFrames = 0;        // device frames between handing a buffer over and hearing it
  bool playing = false;
  double position = 0.0;        // the next track frame to hand out (fractional while resampling)
  bool placed = false;          // position has been set from the clock once
  std::atomic<int64_t> oldestInUse{0};  // the earliest track frame the output may still read
  OutputTap tap = nullptr;
  void* tapUser = nullptr;

  // Fills `frames` stereo frames for the device at counter reading `nowTicks`.
  void fill(const MusicStream& stream, float* out, int frames, int64_t nowTicks);
  // Show seconds at a counter reading.
  double showSeconds(int64_t ticks) const;
};

// How far the output may drift before it jumps (seconds), the error it lets
// be (seconds), and the largest speed change used to pull it back.
static const double musicJumpSeconds = 0.010;
static const double musicToleranceSeconds = 0.001;
static const double musicMaxSpeedChange = 0.05;
