// The capture's progress on the terminal: one line, rewritten in place, with
// the frames done, the share of the whole, the frames per second of wall time
// and the time left. Where stderr is not a terminal (a log file, a test), a
// plain line every tenth of the job instead.
#pragma once
#include <chrono>
#include <string>

class CaptureProgress {
 public:
  int total = 0;
  bool terminal = false;
  std::chrono::steady_clock::time_point start;
  double lastShown = -1.0;  // seconds since start
  int lastTenth = 0;

  explicit CaptureProgress(int totalFrames);
  void update(int framesDone);
  // Ends the updating line.
  void end();
};

// "frame 1234/14760   8.4%   12.3 fps   1:23:45 left"
std::string progressLine(int done, int total, double elapsedSeconds);
// 83.2 s as "1:23", 5025 s as "1:23:45".
std::string clockText(double seconds);
