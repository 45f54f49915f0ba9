// Test music: generated, encoded with libvorbisenc, zipped with libzip.
#include "tests/sound/sound_fixtures.h"

#include <vorbis/vorbisenc.h>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const double kPi = 3.14159265358979323846;

// An Ogg page is its header followed by its body, so appending both in that order for each page
// builds a playable stream.
void appendPage(Bytes* out, const ogg_page& page) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

// Encodes interleaved float samples as VBR quality 0.5 Ogg Vorbis in memory and returns empty
// bytes if the encoder rejects the channel count or rate. The three header packets go out first,
// then the audio is fed in chunks, and encoding stops once a page flagged end-of-stream is
// written.
Bytes encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate) {
  Bytes out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  static int serial = 35;  // each file its own serial, so files can be chained
  ogg_stream_init(&stream, serial++);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing puts the header packets on pages of their own, ahead of the first audio page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) appendPage(&out, page);

  // A trailing partial frame is dropped: for example, 9 samples in 2 channels give 4 frames.
  const long frames = (long)(interleaved.size() / channels);
  long done = 0;
  bool ended = false;
  while (!ended) {
    // Chunks hold at most 4096 frames, so 10000 frames are fed as 4096, 4096 and 1808, and then
    // the next pass has n equal to 0.
    long n = frames - done < 4096 ? frames - done : 4096;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, (int)n);
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(size_t)(done + i) * channels + c];
      vorbis_analysis_wrote(&dsp, (int)n);
      done += n;
    } else {
      // Writing zero frames marks the end of input, so the blockout loop below drains what remains
      // and the last page carries end-of-stream.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          appendPage(&out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // If this pass produced no end-of-stream page, the remaining pages are flushed and the loop
    // stops anyway.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page)) appendPage(&out, page);
      ended = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<float> kickTrack(double seconds, double period, int rate) {
  const long frames = (long)(seconds * rate);
  std::vector<float> pcm((size_t)frames * 2, 0.0f);
  const double frequency = 1.5 * rate / 1024.0;  // the middle of band 1
  for (long i = 0; i < frames; ++i) {
    double t = (double)i / rate;
    // Each kick sounds for 0.25 s after every multiple of period and decays with a 0.12 s time
    // constant. Both channels get the same value.
    double sinceKick = std::fmod(t, period);
    if (sinceKick > 0.25) continue;
    float v = (float)(0.95 * std::exp(-sinceKick / 0.12) * std::sin(2 * kPi * frequency * sinceKick));
    pcm[(size_t)i * 2] = pcm[(size_t)i * 2 + 1] = v;
  }
  return pcm;
}

std::vector<float> clickTrack(double seconds, double first, double period, int rate) {
  const long frames = (long)(seconds * rate);
  std::vector<float> pcm((size_t)frames * 2, 0.0f);
  for (double at = first; at < seconds; at += period) {
    long start = (long)std::lround(at * rate);
    // A click lasts rate / 500 frames (2 ms), for example 96 frames at 48000 Hz, and is cut off at
    // the end of the track.
    for (long i = 0; i < rate / 500 && start + i < frames; ++i) {
      float v = (float)std::sin(2 * kPi * 3000.0 * i / rate);
      pcm[(size_t)(start + i) * 2] = pcm[(size_t)(start + i) * 2 + 1] = v;
    }
  }
  return pcm;
}

bool writeArchive(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& items) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const auto& item : items) {
    // libzip reads the bytes at zip_close; a copy it frees itself keeps them
    // alive. An empty item has no bytes to hand over (libzip would not free them).
    void* copy = item.second.empty() ? nullptr : std::malloc(item.second.size());
    if (copy) std::memcpy(copy, item.second.data(), item.second.size());
    // The final argument set to 1 lets libzip free the copy. An empty item becomes a zero-length
    // source with nothing to free.
    zip_source_t* source = zip_source_buffer(archive, copy, item.second.size(), copy ? 1 : 0);
    if (!source) {
      std::free(copy);
      zip_discard(archive);
      return false;
    }
    zip_int64_t index = zip_file_add(archive, item.first.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    // Entries are stored uncompressed.
    zip_set_file_compression(archive, (zip_uint64_t)index, ZIP_CM_STORE, 0);
  }
  // The archive is only written at zip_close, so a write failure shows up here as false.
  return zip_close(archive) == 0;
}

// Scans the left channel only, starting at from (or 0 if from is negative). Returns the first
// frame whose magnitude reaches threshold, or -1 if no frame does.
long long findOnset(const std::vector<float>& stereo, long long from, float threshold) {
  const long long frames = (long long)(stereo.size() / 2);
  for (long long f = from < 0 ? 0 : from; f < frames; ++f)
    if (std::fabs(stereo[(size_t)f * 2]) >= threshold) return f;
  return -1;
}
