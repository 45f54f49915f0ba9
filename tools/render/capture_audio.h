// The soundtrack of a capture, in one of two forms:
//  - EncodedAudio: the decoded track's samples from the capture's first show
//    time on, encoded (AAC for MP4);
//  - CopiedVorbis: the archive's Ogg Vorbis packets copied into the file as
//    they are (Matroska), with no second lossy encoding.
// Both write into the writer's output alongside the video, a little ahead of
// it, so the file is interleaved and playable however early it ends.
#pragma once
#include <cstddef>
#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;

class CaptureAudio {
 public:
  virtual ~CaptureAudio() {}
  // Adds the audio stream to the output, before its header is written. 0 on
  // success; 1 with the reason on stderr.
  virtual int addStream(AVFormatContext* output) = 0;
  // Writes the audio of the capture's first `seconds` (capture time: 0 is the
  // first video frame). 0 on success.
  virtual int writeUntil(AVFormatContext* output, double seconds) = 0;
  // Writes the audio up to `seconds`, the length of the video, and drains the
  // encoder. 0 on success.
  virtual int finish(AVFormatContext* output, double seconds) = 0;
};

class EncodedAudio : public CaptureAudio {
 public:
  // The source: interleaved stereo floats at `rate`, or none (silence). The
  // capture starts at source frame `firstFrame`; frames outside the source
  // are silence.
  const float* samples = nullptr;
  int64_t sampleFrames = 0;
  int rate = 44100;
  int64_t firstFrame = 0;
  const char* encoderName = "aac";
  int bitRate = 256000;

  AVCodecContext* encoder = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int64_t framesEncoded = 0;  // sample frames handed to the encoder
  int64_t endFrame = -1;      // the audio's length in sample frames, once finish() knows it

  ~EncodedAudio() override;
  int addStream(AVFormatContext* output) override;
  int writeUntil(AVFormatContext* output, double seconds) override;
  int finish(AVFormatContext* output, double seconds) override;

 private:
  int encodeFrames(AVFormatContext* output, int64_t count);
  int writePackets(AVFormatContext* output, bool draining);
};

class CopiedVorbis : public CaptureAudio {
 public:
  // The Ogg Vorbis file in memory (not copied: it must outlive this object)
  // and the show time of the capture's first frame.
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  double from = 0.0;

  AVFormatContext* input = nullptr;
  AVIOContext* reader = nullptr;
  size_t readPosition = 0;
  int inputStream = -1;
  AVStream* stream = nullptr;
  AVPacket* pending = nullptr;   // read, not yet written
  AVPacket* previous = nullptr;  // the last packet before the start, held back
  double nextTime = 0.0;         // show time of the packet after the last one read
  bool started = false;          // a packet at or after the start was written
  bool ended = false;

  ~CopiedVorbis() override;
  int addStream(AVFormatContext* output) override;
  int writeUntil(AVFormatContext* output, double seconds) override;
  int finish(AVFormatContext* output, double seconds) override;

 private:
  int readPacket();  // into `pending`; 0 read, 1 end of stream, -1 failure
  double showTime(const AVPacket* p) const;
  int writePacket(AVFormatContext* output, AVPacket* p);
};

// Copies `count` frames of interleaved stereo from `samples` (frames long) starting
// at frame `first`, into two planes; frames outside the source are silence.
void copyPlanarStereo(const float* samples, int64_t frames, int64_t first, int count, float* left,
                      float* right);
