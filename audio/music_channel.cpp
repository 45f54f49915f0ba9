// Keeping the output on the show clock.
//
// The design starts the music and the show clock in the same moment and then
// trusts both to run at the same speed. Here they need not: SDL's "dummy" and
// "disk" devices pace themselves with millisecond sleeps (about 1% fast), and
// real sound cards drift against the system counter too. So the output callback
// follows the clock: it works out which track frame will be heard when this
// buffer is heard, compares it with where playback has got to, and corrects
// gently (a small change of speed) or at once (a skip, or a short wait in
// silence) when the gap is large. Playback never moves backwards, so the
// decoder can safely reuse every slot behind `oldestInUse`.
//
// Runs on SDL's audio thread with the device lock held; it touches only the
// channel, the frames the stream has published, and `out`.
#include "audio/music_channel.h"

#include <algorithm>
#include <cmath>

#include "audio/music_stream.h"

double MusicChannel::showSeconds(int64_t ticks) const {
  if (ticksPerSecond <= 0.0) return 0.0;
  return (double)(ticks - startTicks) / ticksPerSecond;
}

void MusicChannel::fill(const MusicStream& stream, float* out, int frames, int64_t nowTicks) {
  if (!playing || deviceRate <= 0 || stream.rate <= 0) {
    std::fill(out, out + frames * 2, 0.0f);
    if (tap) tap(out, frames, nowTicks, tapUser);
    return;
  }
  const double trackRate = stream.rate;
  const double ratio = trackRate / deviceRate;  // track frames per device frame at the right speed
  const double target = (showSeconds(nowTicks) + (double)latencyFrames / deviceRate) * trackRate;
  if (!placed) {
    position = std::max(0.0, target);
    placed = true;
  }

  int silent = 0;
  double step = ratio;
  const double error = (position - target) / trackRate;  // seconds; positive: the music is early
  if (error < -musicJumpSeconds) {
    position = target;
  } else if (error > musicJumpSeconds) {
    silent = (int)std::min<double>(frames, std::ceil((position - target) / ratio));
  } else if (std::fabs(error) > musicToleranceSeconds) {
    // Take half of the gap out over this buffer, within the speed limit.
    double change = 0.5 * error * trackRate / (frames * ratio);
    change = std::max(-musicMaxSpeedChange, std::min(musicMaxSpeedChange, change));
    step = ratio * (1.0 - change);
  }

  oldestInUse.store((int64_t)std::floor(position), std::memory_order_release);
  std::fill(out, out + silent * 2, 0.0f);
  for (int i = silent; i < frames; ++i) {
    int64_t f = (int64_t)std::floor(position);
    float fraction = (float)(position - (double)f);
    float l0, r0, l1, r1;
    stream.frameAt(f, &l0, &r0);
    stream.frameAt(f + 1, &l1, &r1);
    out[i * 2] = std::max(-1.0f, std::min(1.0f, l0 + (l1 - l0) * fraction));
    out[i * 2 + 1] = std::max(-1.0f, std::min(1.0f, r0 + (r1 - r0) * fraction));
    position += step;
  }
  if (tap) tap(out, frames, nowTicks, tapUser);
}
