// The decoded soundtrack, encoded for the capture (AAC in MP4).
//
// Sync is by construction: capture sample k is the track's sample firstFrame
// + k, and the first video frame shows the same show time. The encoder's own
// start-up delay (1024 samples for AAC) travels as negative time stamps, which
// the MP4 muxer turns into an edit list, so players start at sample 0.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/render/av_report.h"
#include "tools/render/capture_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

void copyPlanarStereo(const float* samples, int64_t frames, int64_t first, int count, float* left,
                      float* right) {
  for (int i = 0; i < count; ++i) {
    int64_t source = first + i;
    bool inside = samples && source >= 0 && source < frames;
    left[i] = inside ? samples[source * 2] : 0.0f;
    right[i] = inside ? samples[source * 2 + 1] : 0.0f;
  }
}

EncodedAudio::~EncodedAudio() {
  avcodec_free_context(&encoder);
  av_frame_free(&frame);
  av_packet_free(&packet);
}

int EncodedAudio::addStream(AVFormatContext* output) {
  const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
  if (!codec) {
    std::string what = std::string("no audio encoder \"") + encoderName + "\" in this FFmpeg";
    return reportFailure(what.c_str());
  }
  encoder = avcodec_alloc_context3(codec);
  frame = av_frame_alloc();
  packet = av_packet_alloc();
  stream = avformat_new_stream(output, nullptr);
  if (!encoder || !frame || !packet || !stream) return reportFailure("out of memory");
  encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder->sample_rate = rate;
  av_channel_layout_default(&encoder->ch_layout, 2);
  encoder->bit_rate = bitRate;
  encoder->time_base = AVRational{1, rate};
  if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int result = avcodec_open2(encoder, codec, nullptr);
  if (result < 0) return reportAvFailure("opening the audio encoder", result);
  result = avcodec_parameters_from_context(stream->codecpar, encoder);
  if (result < 0) return reportAvFailure("audio stream parameters", result);
  stream->time_base = encoder->time_base;

  frame->format = AV_SAMPLE_FMT_FLTP;
  frame->sample_rate = rate;
  av_channel_layout_default(&frame->ch_layout, 2);
  frame->nb_samples = encoder->frame_size > 0 ? encoder->frame_size : 1024;
  result = av_frame_get_buffer(frame, 0);
  if (result < 0) return reportAvFailure("audio frame", result);
  return 0;
}

int EncodedAudio::writePackets(AVFormatContext* output, bool draining) {
  for (;;) {
    int result = avcodec_receive_packet(encoder, packet);
    if (result == AVERROR(EAGAIN) || (draining && result == AVERROR_EOF)) return 0;
    if (result < 0) return reportAvFailure("encoding the audio", result);
    // The last packet is padded to a whole encoder frame; its duration says
    // how much of it is ours, so the file ends with the last video frame.
    if (endFrame >= 0 && packet->pts != AV_NOPTS_VALUE && packet->pts + packet->duration > endFrame)
      packet->duration = std::max<int64_t>(endFrame - packet->pts, 0);
    av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    result = av_interleaved_write_frame(output, packet);
    if (result < 0) return reportAvFailure("writing the audio", result);
  }
}

// Hands `count` more sample frames to the encoder, in frames of its size; a
// shorter last frame only when the encoder takes one.
int EncodedAudio::encodeFrames(AVFormatContext* output, int64_t count) {
  const int frameSize = frame->nb_samples;
  const bool takesShortFrames = encoder->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
  while (count > 0) {
    int take = (int)std::min<int64_t>(count, frameSize);
    if (take < frameSize && !takesShortFrames) take = frameSize;
    int result = av_frame_make_writable(frame);
    if (result < 0) return reportAvFailure("audio frame", result);
    frame->nb_samples = take;
    copyPlanarStereo(samples, sampleFrames, firstFrame + framesEncoded, take, (float*)frame->data[0],
                     (float*)frame->data[1]);
    frame->pts = framesEncoded;
    result = avcodec_send_frame(encoder, frame);
    frame->nb_samples = frameSize;
    if (result < 0) return reportAvFailure("encoding the audio", result);
    framesEncoded += take;
    count -= take;
    if (writePackets(output, false) != 0) return 1;
  }
  return 0;
}

int EncodedAudio::writeUntil(AVFormatContext* output, double seconds) {
  int64_t target = (int64_t)std::llround(seconds * rate);
  // Whole encoder frames only, until the end: a short frame ends the stream.
  int64_t whole = (target - framesEncoded) / frame->nb_samples * frame->nb_samples;
  return whole > 0 ? encodeFrames(output, whole) : 0;
}

int EncodedAudio::finish(AVFormatContext* output, double seconds) {
  int64_t target = (int64_t)std::llround(seconds * rate);
  endFrame = target;
  if (target > framesEncoded && encodeFrames(output, target - framesEncoded) != 0) return 1;
  int result = avcodec_send_frame(encoder, nullptr);
  if (result < 0) return reportAvFailure("encoding the audio", result);
  return writePackets(output, true);
}
