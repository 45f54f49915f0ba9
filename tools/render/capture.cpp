// See capture.h. Each frame is drawn, finished and read back from the GL, then
// handed to the encoder; the three steps are timed apart for the summary.
// Ctrl-C only sets a flag: the loop ends after the frame in hand and the file
// is finished properly, so what was done stays playable.
#include "tools/render/capture.h"

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "tools/render/capture_audio.h"
#include "tools/render/capture_progress.h"
#include "tools/render/offline_renderer.h"
#include "tools/render/video_writer.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/rational.h>
}

namespace {
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// Ctrl-C or SIGTERM ask the loop to stop; a second one ends the process at
// once (the partial file then stays under its .part name, never the real one).
struct StopSignals {
  struct sigaction previousInterrupt = {}, previousTerminate = {};
  StopSignals() {
    stopRequested = 0;
    struct sigaction action = {};
    action.sa_handler = requestStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
  }
};

AVRational frameRateOf(double fps) {
  if (std::fabs(fps - std::round(fps)) < 1e-9) return AVRational{(int)std::lround(fps), 1};
  return av_d2q(fps, 100000);
}

VideoSettings videoSettingsFor(const CaptureRequest& request) {
  VideoSettings video;
  video.path = request.path;
  video.width = request.width;
  video.height = request.height;
  AVRational rate = frameRateOf(request.fps);
  video.rateNumerator = rate.num;
  video.rateDenominator = rate.den;
  video.videoEncoder = request.videoEncoder;
  return video;
}

bool isMatroska(const CaptureRequest& request) {
  const char* container = containerForPath(request.path);
  return container && std::string(container) == "matroska";
}

double millisecondsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

int captureFrameCount(const CaptureRequest& request) {
  long frames = std::lround((request.to - request.from) * request.fps);
  return frames < 1 ? 1 : (int)frames;
}

int checkCapture(const CaptureRequest& request) {
  return checkVideoTarget(videoSettingsFor(request), isMatroska(request) ? nullptr : request.audioEncoder);
}

int runCapture(OfflineRenderer& renderer, const CaptureRequest& request) {
  av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not for the person waiting
  const VideoSettings video = videoSettingsFor(request);
  std::unique_ptr<CaptureAudio> audio;
  if (isMatroska(request)) {
    if (!renderer.soundtrackFile.empty()) {
      CopiedVorbis* copied = new CopiedVorbis;
      copied->bytes = (const unsigned char*)renderer.soundtrackFile.data();
      copied->size = renderer.soundtrackFile.size();
      copied->from = request.from;
      audio.reset(copied);
    } else {
      std::fprintf(stderr, "verivurid-render: no soundtrack: the capture has no audio\n");
    }
  } else {
    // Without a soundtrack the audio is silence of the same length.
    EncodedAudio* encoded = new EncodedAudio;
    encoded->samples = renderer.music.empty() ? nullptr : renderer.music.data();
    encoded->sampleFrames = (int64_t)(renderer.music.size() / 2);
    encoded->rate = renderer.music.empty() ? 44100 : renderer.musicRate;
    encoded->firstFrame = std::llround(request.from * encoded->rate);
    encoded->encoderName = request.audioEncoder;
    audio.reset(encoded);
  }
  VideoWriter writer;
  if (writer.open(video, audio.get()) != 0) return 1;

  const int total = captureFrameCount(request);
  StopSignals signals;
  CaptureProgress progress(total);
  double renderMs = 0, readMs = 0, encodeMs = 0;
  std::vector<unsigned char> pixels;
  int done = 0;
  // The capture's first frame continues the show as a run from its start on
  // the capture's own clock would; the frames after it follow on.
  renderer.fps = (double)video.rateNumerator / video.rateDenominator;
  renderer.replayTo((float)request.from);
  for (; done < total && !stopRequested; ++done) {
    double t = request.from + (double)done * video.rateDenominator / video.rateNumerator;
    auto started = std::chrono::steady_clock::now();
    renderer.draw((float)t);
    glFinish();
    auto drawn = std::chrono::steady_clock::now();
    renderer.read(GL_BGRA, &pixels);
    auto read = std::chrono::steady_clock::now();
    if (writer.addFrame(pixels.data()) != 0) {
      progress.end();
      return 1;  // the writer removes its partial file
    }
    auto encoded = std::chrono::steady_clock::now();
    renderMs += millisecondsBetween(started, drawn);
    readMs += millisecondsBetween(drawn, read);
    encodeMs += millisecondsBetween(read, encoded);
    progress.update(done + 1);
  }
  progress.end();
  auto finishing = std::chrono::steady_clock::now();
  if (writer.finish() != 0) return 1;
  encodeMs += millisecondsBetween(finishing, std::chrono::steady_clock::now());
  double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - progress.start).count();

  bool stopped = done < total;
  std::printf("%s %s: %d frames, %.2f s at %g fps, %dx%d, H.264 + %s\n", stopped ? "stopped early, kept" : "wrote",
              request.path.c_str(), done, writer.secondsWritten(), request.fps, request.width, request.height,
              !audio ? "no audio" : isMatroska(request) ? "Vorbis (copied)" : "AAC");
  if (done > 0)
    std::printf("per frame: render %.1f ms, read-back %.1f ms, encode %.1f ms; %.1f frames per second of wall time\n",
                renderMs / done, readMs / done, encodeMs / done, done / wallSeconds);
  std::fflush(stdout);
  if (stopped) {
    std::fprintf(stderr, "verivurid-render: stopped: %s holds show time %s to %s\n", request.path.c_str(),
                 clockText(request.from).c_str(), clockText(request.from + writer.secondsWritten()).c_str());
    return captureStopped;
  }
  return 0;
}
