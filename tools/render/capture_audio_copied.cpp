// The archive's Ogg Vorbis packets copied into the capture (Matroska), read
// from memory with libavformat's Ogg demuxer.
//
// Packets keep their place on the show clock: a packet at show time t goes in
// at capture time t - from, as the video frames do, so sync holds without
// decoding. A copied stream can only be cut between packets, and a Vorbis
// decoder needs the packet before a cut to rebuild the first samples after it,
// so the last packet before the start is written too (at negative time, which
// the muxer shifts together with the video), and the last packet may run up to
// one packet (at most 2048 samples) past the end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/render/av_report.h"
#include "tools/render/capture_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

static int readMemory(void* opaque, uint8_t* buffer, int size) {
  CopiedVorbis* self = (CopiedVorbis*)opaque;
  size_t left = self->size - self->readPosition;
  if (left == 0 || size <= 0) return AVERROR_EOF;
  size_t count = std::min(left, (size_t)size);
  std::memcpy(buffer, self->bytes + self->readPosition, count);
  self->readPosition += count;
  return (int)count;
}

static int64_t seekMemory(void* opaque, int64_t offset, int whence) {
  CopiedVorbis* self = (CopiedVorbis*)opaque;
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return (int64_t)self->size;
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (int64_t)self->readPosition
                 : whence == SEEK_END                        ? (int64_t)self->size
                                                             : -1;
  if (base < 0 || offset < -base || base + offset > (int64_t)self->size) return AVERROR(EINVAL);
  self->readPosition = (size_t)(base + offset);
  return (int64_t)self->readPosition;
}

CopiedVorbis::~CopiedVorbis() {
  av_packet_free(&pending);
  av_packet_free(&previous);
  avformat_close_input(&input);
  if (reader) av_freep(&reader->buffer);
  avio_context_free(&reader);
}

int CopiedVorbis::addStream(AVFormatContext* output) {
  const int bufferSize = 16384;
  unsigned char* buffer = (unsigned char*)av_malloc(bufferSize);
  reader = buffer ? avio_alloc_context(buffer, bufferSize, 0, this, readMemory, nullptr, seekMemory) : nullptr;
  input = avformat_alloc_context();
  pending = av_packet_alloc();
  previous = av_packet_alloc();
  if (!reader) av_free(buffer);
  if (!reader || !input || !pending || !previous) return reportFailure("out of memory");
  input->pb = reader;
  int result = avformat_open_input(&input, nullptr, av_find_input_format("ogg"), nullptr);
  if (result < 0) return reportAvFailure("reading the soundtrack", result);  // input is freed and null
  result = avformat_find_stream_info(input, nullptr);
  if (result < 0) return reportAvFailure("reading the soundtrack", result);
  inputStream = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (inputStream < 0 || input->streams[inputStream]->codecpar->codec_id != AV_CODEC_ID_VORBIS)
    return reportFailure("the soundtrack holds no Vorbis stream");
  stream = avformat_new_stream(output, nullptr);
  if (!stream) return reportFailure("out of memory");
  result = avcodec_parameters_copy(stream->codecpar, input->streams[inputStream]->codecpar);
  if (result < 0) return reportAvFailure("audio stream parameters", result);
  stream->codecpar->codec_tag = 0;
  stream->time_base = input->streams[inputStream]->time_base;
  return 0;
}

double CopiedVorbis::showTime(const AVPacket* p) const {
  if (p->pts == AV_NOPTS_VALUE) return nextTime;
  return p->pts * av_q2d(input->streams[inputStream]->time_base);
}

int CopiedVorbis::readPacket() {
  for (;;) {
    int result = av_read_frame(input, pending);
    if (result == AVERROR_EOF) return 1;
    if (result < 0) {
      reportAvFailure("reading the soundtrack", result);
      return -1;
    }
    if (pending->stream_index == inputStream) break;
    av_packet_unref(pending);
  }
  AVRational timeBase = input->streams[inputStream]->time_base;
  double time = showTime(pending);
  if (pending->pts == AV_NOPTS_VALUE) pending->pts = pending->dts = std::llround(time / av_q2d(timeBase));
  nextTime = time + std::max<int64_t>(pending->duration, 0) * av_q2d(timeBase);
  return 0;
}

int CopiedVorbis::writePacket(AVFormatContext* output, AVPacket* p) {
  AVRational timeBase = input->streams[inputStream]->time_base;
  int64_t offset = std::llround(from / av_q2d(timeBase));
  if (p->pts != AV_NOPTS_VALUE) p->pts -= offset;
  if (p->dts != AV_NOPTS_VALUE) p->dts -= offset;
  av_packet_rescale_ts(p, timeBase, stream->time_base);
  p->stream_index = stream->index;
  p->pos = -1;
  int result = av_interleaved_write_frame(output, p);
  return result < 0 ? reportAvFailure("writing the audio", result) : 0;
}

int CopiedVorbis::writeUntil(AVFormatContext* output, double seconds) {
  const double limit = from + seconds;
  AVRational timeBase = input->streams[inputStream]->time_base;
  while (!ended) {
    if (!pending->data) {
      int result = readPacket();
      if (result < 0) return 1;
      if (result == 1) {
        ended = true;
        break;
      }
    }
    double time = showTime(pending);
    if (!started) {
      double end = time + std::max<int64_t>(pending->duration, 0) * av_q2d(timeBase);
      if (end <= from) {
        av_packet_unref(previous);
        av_packet_move_ref(previous, pending);
        continue;
      }
      if (previous->data && writePacket(output, previous) != 0) return 1;
      started = true;
    }
    if (time >= limit) break;
    if (writePacket(output, pending) != 0) return 1;
  }
  return 0;
}

int CopiedVorbis::finish(AVFormatContext* output, double seconds) { return writeUntil(output, seconds); }
