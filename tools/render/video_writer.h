// VideoWriter: one video file written through FFmpeg's libraries: H.264
// (yuv420p) from the frames the renderer reads back, with the audio a
// CaptureAudio gives, in MP4 or Matroska as the file name says.
//
// Nothing is written under the file's own name until the file is complete:
// the writer fills "NAME.part" beside it and renames it on finish(). A writer
// destroyed or discarded before finish() removes the partial file, so a file
// under the real name is always a whole, playable one.
#pragma once
#include <cstdint>
#include <string>

class CaptureAudio;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

struct VideoSettings {
  std::string path;
  int width = 1920, height = 1080;  // both even (4:2:0 chroma)
  int rateNumerator = 60, rateDenominator = 1;  // frames per second
  const char* videoEncoder = "libx264";
  // A constant quality that keeps thin lines and small glyphs sharp, at a
  // speed that keeps the encoder behind the renderer.
  const char* quality = "17";
  const char* preset = "veryfast";
};

// The container for a file name: "mp4", "matroska", or null for any other
// ending (letter case ignored).
const char* containerForPath(const std::string& path);
// The name the writer fills before renaming.
std::string partialPathFor(const std::string& path);

// What a capture can find out before the show is loaded: a known ending, the
// encoders present, and a folder where the partial file can be created (it is
// created and removed again). 0 when all hold; otherwise 1 with one line on
// stderr.
int checkVideoTarget(const VideoSettings& settings, const char* audioEncoder);

class VideoWriter {
 public:
  VideoSettings settings;
  std::string partialPath;
  CaptureAudio* audio = nullptr;  // not owned
  AVFormatContext* output = nullptr;
  AVCodecContext* encoder = nullptr;
  AVStream* stream = nullptr;
  SwsContext* converter = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int64_t framesWritten = 0;
  bool finished = false;

  ~VideoWriter();
  // Opens the partial file, the encoders and the streams, and writes the
  // header. 0 on success; 1 with one line on stderr (nothing left behind).
  int open(const VideoSettings& settings, CaptureAudio* audio);
  // Encodes one frame (BGRA rows bottom-up, as glReadPixels gives them) and
  // the audio up to its end. 0 on success.
  int addFrame(const unsigned char* bgraBottomUp);
  // Drains the encoders, writes the trailer and renames the file into place.
  // 0 on success; on failure the partial file is removed.
  int finish();
  // Closes everything and removes the partial file.
  void discard();

  double secondsWritten() const;

 private:
  int writePackets(bool draining);
  void close();
};
