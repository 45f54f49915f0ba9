// See video_writer.h. The video's time base is the frame rate, so frame n has
// time stamp n: frame n of the capture shows show time from + n / fps, and the
// audio's sample k is the track's sample at from + k / rate.
#include "tools/render/video_writer.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/render/av_report.h"
#include "tools/render/capture_audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

// Takes the text after the last dot, but only when that dot comes after the last slash, so
// "out.d/video" gives null instead of treating "d/video" as an ending. Case is ignored, so
// "show.MP4" gives "mp4". The names returned are the FFmpeg muxer names that open() passes to
// avformat_alloc_output_context2.
const char* containerForPath(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  const char* ending = path.c_str() + dot + 1;
  if (!strcasecmp(ending, "mp4")) return "mp4";
  if (!strcasecmp(ending, "mkv")) return "matroska";
  return nullptr;
}

std::string partialPathFor(const std::string& path) { return path + ".part"; }

// Runs its checks in order: the ending, the video encoder, then the audio encoder (skipped when
// audioEncoder is null). It stops at the first check that fails and returns what reportFailure
// returns.
int checkVideoTarget(const VideoSettings& settings, const char* audioEncoder) {
  if (!containerForPath(settings.path)) {
    std::string what = settings.path + ": unknown video file type (the name must end in .mp4 or .mkv)";
    return reportFailure(what.c_str());
  }
  if (!avcodec_find_encoder_by_name(settings.videoEncoder)) {
    std::string what = std::string("no video encoder \"") + settings.videoEncoder + "\" in this FFmpeg";
    return reportFailure(what.c_str());
  }
  if (audioEncoder && !avcodec_find_encoder_by_name(audioEncoder)) {
    std::string what = std::string("no audio encoder \"") + audioEncoder + "\" in this FFmpeg";
    return reportFailure(what.c_str());
  }
  // Creating and then removing the partial file shows that the folder is writable. A leftover
  // .part file under that name is truncated and deleted here.
  std::string partial = partialPathFor(settings.path);
  FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) {
    std::string what = "cannot write " + settings.path + ": " + std::strerror(errno);
    return reportFailure(what.c_str());
  }
  std::fclose(file);
  std::remove(partial.c_str());
  return 0;
}

// Only a writer that never finished successfully removes its partial file. After a successful
// finish(), close() has already freed everything.
VideoWriter::~VideoWriter() {
  if (!finished) discard();
}

// Each pointer is freed and then cleared, so close() can run again after a failed open() or an
// earlier close(). pb is closed only when avio_open has set it.
void VideoWriter::close() {
  if (output && output->pb) avio_closep(&output->pb);
  avformat_free_context(output);
  output = nullptr;
  avcodec_free_context(&encoder);
  sws_freeContext(converter);
  converter = nullptr;
  av_frame_free(&frame);
  av_packet_free(&packet);
}

void VideoWriter::discard() {
  // pb is read before close() clears output. The partial file exists on disk only once avio_open
  // has set pb, so a writer that failed earlier never removes a .part file it did not create.
  bool opened = output && output->pb;
  close();
  if (opened) std::remove(partialPath.c_str());
}

int VideoWriter::open(const VideoSettings& wanted, CaptureAudio* soundtrack) {
  settings = wanted;
  audio = soundtrack;
  partialPath = partialPathFor(settings.path);
  const char* container = containerForPath(settings.path);
  // checkVideoTarget reports the unknown ending and returns 1.
  if (!container) return checkVideoTarget(settings, nullptr);
  int result = avformat_alloc_output_context2(&output, nullptr, container, partialPath.c_str());
  if (result < 0) return reportAvFailure("output format", result);

  const AVCodec* codec = avcodec_find_encoder_by_name(settings.videoEncoder);
  if (!codec) return checkVideoTarget(settings, nullptr);
  encoder = avcodec_alloc_context3(codec);
  stream = avformat_new_stream(output, nullptr);
  frame = av_frame_alloc();
  packet = av_packet_alloc();
  // output may already be allocated on this early return. The destructor's discard() frees it, and
  // removes nothing because pb is still null.
  if (!encoder || !stream || !frame || !packet) return reportFailure("out of memory");
  const AVRational rate = {settings.rateNumerator, settings.rateDenominator};
  encoder->width = settings.width;
  encoder->height = settings.height;
  encoder->pix_fmt = AV_PIX_FMT_YUV420P;
  // The time base is one frame, so pts counts frames: at 60/1, frame 120 has pts 120, which is 2
  // s.
  encoder->time_base = av_inv_q(rate);
  encoder->framerate = rate;
  // At 60/1 this is 120 frames; at 30000/1001 it is 2 × 29.97 = 59.94, rounded to 60.
  encoder->gop_size = (int)std::lround(2.0 * av_q2d(rate));  // a key frame every 2 s, for seeking
  encoder->color_range = AVCOL_RANGE_MPEG;
  encoder->colorspace = AVCOL_SPC_BT709;
  encoder->color_primaries = AVCOL_PRI_BT709;
  encoder->color_trc = AVCOL_TRC_BT709;
  if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "crf", settings.quality, 0);
  av_dict_set(&options, "preset", settings.preset, 0);
  result = avcodec_open2(encoder, codec, &options);
  av_dict_free(&options);
  if (result < 0) return reportAvFailure("opening the video encoder", result);
  // The parameters are copied after avcodec_open2, so the stream receives the encoder's final
  // settings, including any global header.
  result = avcodec_parameters_from_context(stream->codecpar, encoder);
  if (result < 0) return reportAvFailure("video stream parameters", result);
  stream->time_base = encoder->time_base;
  stream->avg_frame_rate = rate;

  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = settings.width;
  frame->height = settings.height;
  result = av_frame_get_buffer(frame, 0);
  if (result < 0) return reportAvFailure("video frame", result);
  converter = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
                             AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!converter) return reportFailure("no colour conversion to yuv420p");
  // Full-range RGB in, video-range BT.709 out, as the stream says.
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // The arguments set full range (1) for the source table and video range (0) for the destination
  // table. Brightness 0, and contrast and saturation of 1<<16, are neutral in 16.16 fixed point.
  sws_setColorspaceDetails(converter, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);

  // The audio stream must exist before avformat_write_header runs.
  if (audio && audio->addStream(output) != 0) return 1;

  result = avio_open(&output->pb, partialPath.c_str(), AVIO_FLAG_WRITE);
  if (result < 0) {
    std::string what = "cannot write " + settings.path;
    return reportAvFailure(what.c_str(), result);
  }
  AVDictionary* muxing = nullptr;
  // MP4: the index goes to the front, so players start before the whole file is there.
  if (!std::strcmp(container, "mp4")) av_dict_set(&muxing, "movflags", "+faststart", 0);
  result = avformat_write_header(output, &muxing);
  av_dict_free(&muxing);
  if (result < 0) {
    std::string what = "writing " + settings.path;
    reportAvFailure(what.c_str(), result);
    // pb is set by now, so discard() also removes the partial file.
    discard();
    return 1;
  }
  return 0;
}

int VideoWriter::writePackets(bool draining) {
  for (;;) {
    int result = avcodec_receive_packet(encoder, packet);
    // EAGAIN means the encoder wants more input. AVERROR_EOF is expected only while draining;
    // otherwise it is reported as a failure.
    if (result == AVERROR(EAGAIN) || (draining && result == AVERROR_EOF)) return 0;
    if (result < 0) return reportAvFailure("encoding the video", result);
    // The muxer may change stream->time_base while writing the header, so timestamps are rescaled
    // even though open() set the two time bases equal.
    av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    result = av_interleaved_write_frame(output, packet);
    if (result < 0) return reportAvFailure("writing the video", result);
  }
}

double VideoWriter::secondsWritten() const {
  // For example, 300 frames at 30000/1001 give 300 × 1001 / 30000 = 10.01 s.
  return (double)framesWritten * settings.rateDenominator / settings.rateNumerator;
}

int VideoWriter::addFrame(const unsigned char* bgraBottomUp) {
  // The encoder may still hold the previous frame's buffers. In that case this gives the frame
  // fresh ones before sws_scale overwrites them.
  int result = av_frame_make_writable(frame);
  if (result < 0) return reportAvFailure("video frame", result);
  // GL's rows run bottom-up: start at the last row and step backwards.
  const int stride = settings.width * 4;
  // At 1920×1080 the stride is 7680. The first row read starts at byte 1079 × 7680, and each later
  // row is 7680 bytes earlier.
  const uint8_t* source[1] = {bgraBottomUp + (size_t)(settings.height - 1) * stride};
  const int sourceStride[1] = {-stride};
  sws_scale(converter, source, sourceStride, 0, settings.height, frame->data, frame->linesize);
  // pts is taken before the count rises, so the first frame has pts 0.
  frame->pts = framesWritten;
  result = avcodec_send_frame(encoder, frame);
  if (result < 0) return reportAvFailure("encoding the video", result);
  ++framesWritten;
  if (writePackets(false) != 0) return 1;
  // The audio runs a frame ahead, so the interleaver always has both.
  return audio ? audio->writeUntil(output, secondsWritten() + 1.0 / av_q2d(stream->avg_frame_rate)) : 0;
}

int VideoWriter::finish() {
  int failed = 0;
  // A null frame puts the encoder into draining, so writePackets(true) collects the frames it
  // still holds.
  int result = avcodec_send_frame(encoder, nullptr);
  if (result < 0) failed = reportAvFailure("encoding the video", result);
  if (!failed) failed = writePackets(true);
  // The audio is given the video's final length in seconds.
  if (!failed && audio) failed = audio->finish(output, secondsWritten());
  if (!failed && (result = av_write_trailer(output)) < 0)
    failed = reportAvFailure("writing the end of the file", result);
  if (!failed && (result = avio_closep(&output->pb)) < 0) failed = reportAvFailure("closing the file", result);
  // Each step runs only if every earlier one succeeded. The rename comes after the file is closed,
  // so the real name appears only on a complete file.
  if (!failed && std::rename(partialPath.c_str(), settings.path.c_str()) != 0) {
    std::string what = "cannot rename " + partialPath + " to " + settings.path + ": " + std::strerror(errno);
    failed = reportFailure(what.c_str());
  }
  // A successful avio_closep has cleared pb. After a failure, close() closes whatever is still
  // open.
  close();
  if (failed) {
    // After any failure, including a failed rename, the .part file is removed.
    std::remove(partialPath.c_str());
    return 1;
  }
  finished = true;
  return 0;
}
