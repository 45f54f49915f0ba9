// The capture: the show rendered on the fixed clock, frame after frame, into
// one video file with its soundtrack (verivurid-render --capture FILE).
//
// Frame n shows show time from + n / fps; the audio starts at the track's
// sample for show time `from`, so picture and sound agree by construction,
// whatever the machine's speed. The loading sequence is not part of it: the
// capture starts at show time `from` (0: the first frame of the show, the
// moment the music starts).
#pragma once
#include <string>

#include "demo/demo.h"

class OfflineRenderer;

struct CaptureRequest {
  std::string path;
  int width = 1920, height = 1080;
  double fps = 60.0;
  double from = 0.0, to = Demo::showLength;  // show seconds; `to` is the end of the last frame
  const char* videoEncoder = "libx264";
  const char* audioEncoder = "aac";  // for MP4; Matroska copies the Vorbis track
};

// Exit codes of runCapture besides 0 and 1.
const int captureStopped = 130;  // Ctrl-C: the file holds the frames done so far

// The frames a request makes: (to - from) * fps, rounded, at least 1.
int captureFrameCount(const CaptureRequest& request);

// What can be checked before the show is loaded (see checkVideoTarget). 0 when
// the capture can start; 1 with one line on stderr.
int checkCapture(const CaptureRequest& request);

// Renders and writes the whole capture, showing its progress on stderr and a
// summary with the time per frame on stdout. 0 when the file is complete; 1
// on failure (one line on stderr, no file left); captureStopped when Ctrl-C
// (or SIGTERM) ended it early, leaving a playable file of the frames done.
int runCapture(OfflineRenderer& renderer, const CaptureRequest& request);
