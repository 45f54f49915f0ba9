// sound_sync_bench: how far what is heard strays from the show clock over a
// whole show, on a real SDL device thread.
//
//   sound_sync_bench [seconds (246)] [SDL driver: dummy or disk (dummy)]
//
// It plays a generated track with a click every half second through Sound, as
// the show does (update and readSpectrum every ~16 ms frame), and taps every
// buffer the device takes, with the counter reading at that moment. A click
// found at frame j of a buffer taken at show time t is heard at
// t + one device buffer + j / rate; the offset is that minus the click's time
// in the track. It prints the largest and mean offsets, the drift between the
// first and last 30 s, and the device's own pace, which shows what the clock
// correction had to make up for.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen.h"
#include "app/timer.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "resources/loader.h"
#include "tests/sound/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

struct Tap {
  std::vector<float> frames;
  std::vector<int64_t> bufferTicks;
  std::vector<size_t> bufferStart;  // first frame of each buffer in `frames`
  bool overflow = false;
};

void record(const float* stereo, int count, int64_t ticks, void* user) {
  Tap* tap = (Tap*)user;
  if (tap->frames.size() + (size_t)count * 2 > tap->frames.capacity() ||
      tap->bufferTicks.size() == tap->bufferTicks.capacity()) {
    tap->overflow = true;  // never reallocate on the audio thread
    return;
  }
  tap->bufferStart.push_back(tap->frames.size() / 2);
  tap->bufferTicks.push_back(ticks);
  tap->frames.insert(tap->frames.end(), stereo, stereo + count * 2);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 246.0;
  std::string driver = argc > 2 ? argv[2] : "dummy";
  if (seconds < 5.0) seconds = 5.0;
  const int rate = 44100;
  const double first = 0.25, period = 0.5;

  TempDir dir;
  CurrentDirectory cwd(dir.path);
  Bytes ogg = encodeOggVorbis(clickTrack(seconds + 2.0, first, period, rate), 2, rate);
  if (ogg.empty() || !writeArchive(dir.file("data.zip"), {{soundTrackPath, ogg}}) || loader.open("data.zip") != 0) {
    std::fprintf(stderr, "could not make the test track\n");
    return 1;
  }
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  setenv("SDL_DISKAUDIOFILE", dir.file("out.raw").c_str(), 1);
  screen.outputType = OutputAutodetect;
  screen.soundDriver = -1;
  if (sound.init() != 0) return 1;

  Tap tap;
  tap.frames.reserve((size_t)((seconds + 5.0) * sound.system->spec.freq * 2 * 1.1));
  tap.bufferTicks.reserve(tap.frames.capacity() / 64);
  tap.bufferStart.reserve(tap.frames.capacity() / 64);
  sound.outputTap = record;
  sound.outputTapUser = &tap;

  Timer clock;
  clock.restart();
  sound.play();
  float t = 0.0f;
  while ((t = clock.read()) < seconds) {
    sound.update();
    sound.readSpectrum();
    SDL_Delay(16);
  }
  sound.stop();
  if (tap.overflow) std::fprintf(stderr, "tap overflow: the device took more than expected\n");

  const int deviceRate = sound.system->spec.freq;
  const double latency = (double)sound.system->spec.samples / deviceRate;
  const double ticksPerSecond = sound.channel->ticksPerSecond;
  std::vector<double> offsets, times;
  long long from = 0;
  size_t buffer = 0;
  for (;;) {
    long long onset = findOnset(tap.frames, from, 0.5f);
    if (onset < 0) break;
    while (buffer + 1 < tap.bufferStart.size() && tap.bufferStart[buffer + 1] <= (size_t)onset) ++buffer;
    double takenAt = (double)(tap.bufferTicks[buffer] - sound.channel->startTicks) / ticksPerSecond;
    double heardAt = takenAt + latency + (double)(onset - (long long)tap.bufferStart[buffer]) / deviceRate;
    double inTrack = first + period * std::round((heardAt - first) / period);
    offsets.push_back(heardAt - inTrack);
    times.push_back(inTrack);
    from = onset + deviceRate / 10;
  }
  if (getenv("SYNC_VERBOSE"))
    for (size_t i = 0; i < offsets.size(); ++i) std::printf("click %.2f s: %+.2f ms\n", times[i], offsets[i] * 1000);
  if (offsets.empty()) {
    std::fprintf(stderr, "no clicks heard\n");
    return 1;
  }
  double largest = 0, sum = 0, early = 0, late = 0;
  int earlyCount = 0, lateCount = 0;
  for (size_t i = 0; i < offsets.size(); ++i) {
    largest = std::max(largest, std::fabs(offsets[i]));
    sum += offsets[i];
    if (times[i] < 30.0) early += offsets[i], ++earlyCount;
    if (times[i] > seconds - 30.0) late += offsets[i], ++lateCount;
  }
  double elapsed = (double)(tap.bufferTicks.back() - tap.bufferTicks.front()) / ticksPerSecond;
  double pace = elapsed > 0 ? (double)tap.bufferStart.back() / deviceRate / elapsed : 0;
  std::printf("driver %s, %.0f s, device %d Hz, %d-frame buffers\n", driver.c_str(), seconds, deviceRate,
              sound.system->spec.samples);
  std::printf("clicks heard: %zu of %d\n", offsets.size(), (int)((seconds - first) / period) + 1);
  std::printf("largest |offset|: %.2f ms, mean offset: %.2f ms\n", largest * 1000, sum / offsets.size() * 1000);
  std::printf("mean offset first 30 s: %.2f ms, last 30 s: %.2f ms\n", earlyCount ? early / earlyCount * 1000 : 0.0,
              lateCount ? late / lateCount * 1000 : 0.0);
  std::printf("device pace: %.4f x real time\n", pace);
  return largest <= 0.010 ? 0 : 2;
}
