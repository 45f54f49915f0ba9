// Chorus, ping-pong delay, reverb, high-pass and the master limiter.
//
// All of them run over the whole track in one pass with their own small
// delay lines; nothing is shared between calls, so the same input always
// gives the same output. The limiter is a look-ahead brick wall: it first
// finds, for every frame, the smallest gain any frame of the coming window
// needs, lets that gain recover slowly, then averages it over the window, so
// the gain is already down when a peak arrives and never exceeds what the
// peak allows (the average of values that are each at or below it).
#include "tools/assetgen/music/effects.h"

#include <cmath>
#include <deque>

#include "tools/assetgen/music/dsp.h"

namespace music {

void applyChorus(float* stereo, int64_t frames, float mix) {
  const int size = 4096;  // power of two, holds the longest modulated delay
  std::vector<float> lineLeft(size, 0.0f), lineRight(size, 0.0f);
  const double rate = 0.23 / sampleRate * twoPi;
  for (int64_t i = 0; i < frames; ++i) {
    int write = (int)(i & (size - 1));
    float inLeft = stereo[i * 2], inRight = stereo[i * 2 + 1];
    lineLeft[write] = inLeft;
    lineRight[write] = inRight;
    double phase = rate * (double)i;
    float delayLeft = (float)(0.014 + 0.004 * std::sin(phase)) * sampleRate;
    float delayRight = (float)(0.014 + 0.004 * std::cos(phase)) * sampleRate;
    auto read = [&](const std::vector<float>& line, float delay) {
      // Split into whole and fractional frames before wrapping: wrapping a
      // float can round up to exactly `size` and index past the line.
      float back = (float)write - delay;
      float whole = std::floor(back);
      float f = back - whole;
      int a = (int)whole & (size - 1);
      int b = (a + 1) & (size - 1);
      return line[(size_t)a] + (line[(size_t)b] - line[(size_t)a]) * f;
    };
    // Cross-fed: each side hears the other's delay, which widens the pad.
    stereo[i * 2] = inLeft + mix * read(lineRight, delayLeft);
    stereo[i * 2 + 1] = inRight + mix * read(lineLeft, delayRight);
  }
}

void addPingPongDelay(const float* input, int64_t frames, int64_t delayFrames, float feedback, float* out) {
  std::vector<float> lineLeft((size_t)delayFrames, 0.0f), lineRight((size_t)delayFrames, 0.0f);
  OnePole lowLeft, lowRight, highLeft, highRight;
  lowLeft.setCutoff(5000.0f);
  lowRight.setCutoff(5000.0f);
  highLeft.setCutoff(300.0f);
  highRight.setCutoff(300.0f);
  int64_t position = 0;
  for (int64_t i = 0; i < frames; ++i) {
    float mono = (input[i * 2] + input[i * 2 + 1]) * 0.5f;
    float echoLeft = lineLeft[(size_t)position];
    float echoRight = lineRight[(size_t)position];
    // The input enters on the left; each side feeds the other, so repeats
    // bounce between the speakers.
    lineLeft[(size_t)position] = mono + highLeft.highPass(lowLeft.lowPass(echoRight)) * feedback;
    lineRight[(size_t)position] = highRight.highPass(lowRight.lowPass(echoLeft));
    out[i * 2] += echoLeft;
    out[i * 2 + 1] += echoRight;
    if (++position == delayFrames) position = 0;
  }
}

namespace {

struct Comb {
  std::vector<float> line;
  size_t index = 0;
  float store = 0.0f;
  explicit Comb(size_t length) : line(length, 0.0f) {}
  float process(float input, float feedback, float damp) {
    float output = line[index];
    store = output * (1.0f - damp) + store * damp;
    line[index] = input + store * feedback;
    if (++index == line.size()) index = 0;
    return output;
  }
};

struct AllPass {
  std::vector<float> line;
  size_t index = 0;
  explicit AllPass(size_t length) : line(length, 0.0f) {}
  float process(float input) {
    float buffered = line[index];
    float output = buffered - input;
    line[index] = input + buffered * 0.5f;
    if (++index == line.size()) index = 0;
    return output;
  }
};

}  // namespace

void addReverb(const float* input, int64_t frames, float roomSize, float damping, float wet, float* out) {
  static const size_t combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const size_t allPassLengths[4] = {556, 441, 341, 225};
  const size_t spread = 23;  // the right side's lines are a little longer: decorrelated, wide tails
  std::vector<Comb> combsLeft, combsRight;
  std::vector<AllPass> passesLeft, passesRight;
  for (size_t length : combLengths) {
    combsLeft.emplace_back(length);
    combsRight.emplace_back(length + spread);
  }
  for (size_t length : allPassLengths) {
    passesLeft.emplace_back(length);
    passesRight.emplace_back(length + spread);
  }
  const float feedback = roomSize * 0.28f + 0.7f;
  const float damp = damping * 0.4f;
  for (int64_t i = 0; i < frames; ++i) {
    float in = (input[i * 2] + input[i * 2 + 1]) * 0.015f;
    float left = 0.0f, right = 0.0f;
    for (int c = 0; c < 8; ++c) {
      left += combsLeft[c].process(in, feedback, damp);
      right += combsRight[c].process(in, feedback, damp);
    }
    for (int a = 0; a < 4; ++a) {
      left = passesLeft[a].process(left);
      right = passesRight[a].process(right);
    }
    out[i * 2] += left * wet;
    out[i * 2 + 1] += right * wet;
  }
}

void applyHighPass(float* stereo, int64_t frames, float hz) {
  Svf left, right;
  left.setCutoff(hz, 0.29f);  // k = 1.414: Butterworth
  right.setCutoff(hz, 0.29f);
  for (int64_t i = 0; i < frames; ++i) {
    left.process(stereo[i * 2]);
    right.process(stereo[i * 2 + 1]);
    stereo[i * 2] = left.high;
    stereo[i * 2 + 1] = right.high;
  }
}

void applyLimiter(float* stereo, int64_t frames, float ceiling, int lookaheadFrames, float releaseSeconds) {
  if (frames <= 0) return;
  const int window = lookaheadFrames > 0 ? lookaheadFrames : 1;
  std::vector<float> needed((size_t)frames);
  for (int64_t i = 0; i < frames; ++i) {
    float peak = std::fmax(std::fabs(stereo[i * 2]), std::fabs(stereo[i * 2 + 1]));
    needed[(size_t)i] = peak > ceiling ? ceiling / peak : 1.0f;
  }
  // held[i] = min(needed[i .. i + window - 1]): a monotonic queue from the end.
  std::vector<float> held((size_t)frames);
  std::deque<int64_t> queue;
  for (int64_t i = frames - 1; i >= 0; --i) {
    while (!queue.empty() && needed[(size_t)queue.back()] >= needed[(size_t)i]) queue.pop_back();
    queue.push_back(i);
    while (queue.front() >= i + window) queue.pop_front();
    held[(size_t)i] = needed[(size_t)queue.front()];
  }
  // Slow recovery, instant fall.
  const float recover = 1.0f - (float)std::exp(-1.0 / (releaseSeconds * sampleRate));
  float envelope = 1.0f;
  for (int64_t i = 0; i < frames; ++i) {
    envelope += (1.0f - envelope) * recover;
    if (held[(size_t)i] < envelope) envelope = held[(size_t)i];
    held[(size_t)i] = envelope;
  }
  // Average over the window ending at each frame: a smooth fall that is at or
  // below what every frame of that window needs. Summed in double so the
  // running sum does not drift over ten million frames.
  double sum = 0.0;
  for (int64_t i = 0; i < frames; ++i) {
    sum += held[(size_t)i];
    int64_t count = i + 1 < window ? i + 1 : window;
    if (i >= window) sum -= held[(size_t)(i - window)];
    float gain = (float)(sum / (double)count);
    if (i + 1 < window) gain = std::fmin(gain, held[(size_t)i]);
    gain = std::fmin(gain, needed[(size_t)i]);  // rounding of the average must never let a peak through
    stereo[i * 2] *= gain;
    stereo[i * 2 + 1] *= gain;
  }
}

}  // namespace music
