// The offline renderer: the show loaded from data.zip in a hidden window of a
// chosen size and drawn at any show time on a fixed clock, frame by frame into
// memory. The spectrum of each frame comes from the decoded soundtrack at that
// show time, so renders are deterministic and still follow the music.
//
// It drives the same Demo code as the show (Demo::load, composeFrame,
// drawBeatFlash); only the window (hidden, no dialog), the clock (fixed, or
// stepping during loading) and the spectrum source differ. One instance per
// process: it uses the global shell objects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo.h"

struct SDL_Window;

class OfflineRenderer {
 public:
  int width = 0;
  int height = 0;
  SDL_Window* window = nullptr;
  void* glContext = nullptr;
  std::vector<char> soundtrackFile;  // the soundtrack's Ogg Vorbis bytes from data.zip
  std::vector<float> music;          // the decoded soundtrack, interleaved stereo
  int musicRate = 0;
  std::vector<float> silence = std::vector<float>(512, 0.0f);
  float spectrum[512] = {};
  // The fixed clock a replay follows: frame k at show time k / fps.
  double fps = 60.0;
  int64_t nextClockFrame = 0;  // the first frame of that clock the scenes have not moved through
  bool onClock = true;         // every frame drawn since the start was a frame of that clock
  double clockFps = 60.0;      // the rate of that clock; a run at another rate is not on `fps`'s clock
  // Snapshots of everything the frames move, taken as a run on the clock
  // passes them: snapshots[i] is the state before the moves of clock frame
  // (i + 1) x snapshotFrames(), one per second of show time. A replay starts
  // from the last one at or before its target, so it moves through at most a
  // second of frames once a run has passed there.
  std::vector<ShowState> snapshots;
  double snapshotsFps = 0;  // the clock they were taken on

  ~OfflineRenderer();
  // A hidden window of the size with a GL context and the effect context.
  // 0 on success; 1 with the reason on stderr.
  int open(int width, int height);
  // Demo::load on a clock of its own that steps 1/60 s per reading (the bar's fades end
  // after 60 drawings), then the soundtrack decoded for the spectrum (unless
  // `withMusic` is false: a flat spectrum, no flash). `scenes` replaces the
  // show's scenes when not null. 0 on success; 1 with the reason on stderr,
  // also when a part the show would quietly leave out (an overlay or headline
  // picture, a layer's effects, the soundtrack) did not load.
  int load(SceneMaker scenes = nullptr, bool withMusic = true);
  int missingLayerParts();
  // The spectrum the frame at show time t reacts to (the soundtrack's, or
  // zeros without one).
  const float* spectrumAt(float t);
  // Draws the frame at show time t into the back buffer, without swapping,
  // and moves the scenes' state past it, as the running show does.
  void draw(float t);
  // Brings the scenes' state (camera cuts and their eyes, the greetings'
  // rings, the torus's arc, the generator) to what a run from the show's
  // start on the fixed clock has when it reaches show time t: every frame of
  // the clock before t is moved through, not drawn, from the nearest
  // snapshot at or before t when the state is past t, off the clock, on
  // another rate's clock, or more than a snapshot behind. draw(t) then gives
  // the frame that run draws at t.
  void replayTo(float t);
  // Show time of frame k of the fixed clock.
  float clockFrameTime(int64_t k) const { return (float)((double)k / fps); }
  // Frames of the clock between two snapshots: a second's worth.
  int64_t snapshotFrames() const;
  // The next replay goes back to the state after loading and replays from 0
  // (the benchmark's worst case; a change to what the frames move).
  void forgetSnapshots();
  // draw, then reads the whole window: rows bottom-up, RGBA.
  void render(float t, std::vector<unsigned char>* rgba);
  // Reads the whole back buffer: rows bottom-up, in `format` (GL_RGBA or GL_BGRA).
  void read(unsigned format, std::vector<unsigned char>* pixels);
  void swap();
  void close();

 private:
  void followRate();
  // Before the moves of a snapshot's frame of a run on the clock: kept once.
  void keepSnapshot();
};

// Writes bottom-up RGBA rows as a PNG. 0 on success.
int writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);
