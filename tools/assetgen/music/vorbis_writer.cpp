// Ogg Vorbis encoding with libvorbisenc.
//
// The samples are fed in blocks of 1024 frames and the pages are appended to
// the caller's byte vector as they come out. Nothing varies between runs:
// the serial number is a constant and the comments are fixed, so the file is
// the same bytes on every build. A refused setting (an impossible quality or
// rate) returns 1 after freeing the encoder.
#include "tools/assetgen/music/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

namespace music {

namespace {

void appendPage(const ogg_page& page, std::vector<unsigned char>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

int encodeVorbis(const std::vector<float>& interleaved, int rate, float quality, std::vector<unsigned char>* out) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return 1;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Verivurid");
  vorbis_comment_add_tag(&comment, "ARTIST", "Kestrum");
  vorbis_comment_add_tag(&comment, "ALBUM", "Quib#35");

  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x51B35);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // The headers get pages of their own, as the format asks.
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page, out);

  const int64_t frames = (int64_t)(interleaved.size() / 2);
  const int64_t chunk = 1024;
  int64_t position = 0;
  bool finished = false;
  while (!finished) {
    int64_t count = frames - position < chunk ? frames - position : chunk;
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, (int)count);
      for (int64_t i = 0; i < count; ++i) {
        buffer[0][i] = interleaved[(size_t)(position + i) * 2];
        buffer[1][i] = interleaved[(size_t)(position + i) * 2 + 1];
      }
      vorbis_analysis_wrote(&dsp, (int)count);
      position += count;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(page, out);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return 0;
}

}  // namespace music
