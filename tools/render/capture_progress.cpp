// See capture_progress.h.
#include "tools/render/capture_progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

CaptureProgress::CaptureProgress(int totalFrames)
    : total(totalFrames), terminal(isatty(2) != 0), start(std::chrono::steady_clock::now()) {}

std::string clockText(double seconds) {
  // Times of zero or less show as 0:00; others round to whole seconds, so 83.2 s gives 83, "1:23",
  // and from 3600 on hours are added, so 5025 s gives "1:23:45".
  long whole = seconds > 0 ? (long)std::lround(seconds) : 0;
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

std::string progressLine(int done, int total, double elapsedSeconds) {
  // Before any wall time has passed, or before any frame is done, the rate is zero and the time
  // left shows as "--:-- left" instead of dividing by zero.
  double rate = elapsedSeconds > 0 ? done / elapsedSeconds : 0.0;
  std::string left = rate > 0 ? clockText((total - done) / rate) + " left" : "--:-- left";
  char text[128];
  std::snprintf(text, sizeof text, "frame %d/%d  %5.1f%%  %5.1f fps  %s", done, total,
                total > 0 ? 100.0 * done / total : 100.0, rate, left.c_str());
  return text;
}

void CaptureProgress::update(int done) {
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (terminal) {
    // A few times a second is enough for the eye; the last frame always shows.
    if (done < total && elapsed - lastShown < 0.25) return;
    lastShown = elapsed;
    // The carriage return goes back to the start of the line, and the erase code clears what a
    // longer earlier line left past the new text.
    std::fprintf(stderr, "\r%s\033[K", progressLine(done, total, elapsed).c_str());
  } else {
    // lastTenth starts at 0, so the first plain line comes at 10%: with 14760 frames, done 1476
    // gives tenth 1. A zero total prints one line at tenth 10.
    int tenth = total > 0 ? done * 10 / total : 10;
    if (tenth <= lastTenth) return;
    lastTenth = tenth;
    std::fprintf(stderr, "%s\n", progressLine(done, total, elapsed).c_str());
  }
  std::fflush(stderr);
}

void CaptureProgress::end() {
  // The newline is written only if a line was drawn in place; resetting lastShown lets the next
  // update show at once.
  if (terminal && lastShown >= 0) std::fputc('\n', stderr);
  lastShown = -1.0;
}
