// JPEG reader on libjpeg(-turbo): baseline and progressive, grey or colour,
// decoded with the library's default (accurate) settings and converted to
// BGRA by the library itself.
//
// libjpeg reports errors through its error manager, which here jumps back by
// longjmp; the decompressor is destroyed on both paths.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

#include <csetjmp>

#include "resources/image_decode.h"

namespace {
struct JumpingErrors {
  jpeg_error_mgr manager;
  jmp_buf back;
};
}  // namespace

static void jumpBack(j_common_ptr decoder) { longjmp(((JumpingErrors*)decoder->err)->back, 1); }
// Warnings (damaged entropy data and the like) are not failures: libjpeg
// carries on with what it has, as it would in any viewer.
static void silentMessage(j_common_ptr) {}

// A progressive file may hold any number of scans, each one a pass over the
// whole picture; a few hundred are plenty for any real file.
static const int kMaxScans = 1000;

static void limitScans(j_common_ptr decoder) {
  j_decompress_ptr d = (j_decompress_ptr)decoder;
  if (d->is_decompressor && d->input_scan_number > kMaxScans) jumpBack(decoder);
}

int decodeJpeg(const unsigned char* bytes, size_t size, DecodedImage* image) {
  jpeg_decompress_struct decoder;
  JumpingErrors errors;
  jpeg_progress_mgr progress;
  decoder.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  errors.manager.output_message = silentMessage;
  volatile int result = kImageJpegLibraryError;
  if (setjmp(errors.back) == 0) {
    jpeg_create_decompress(&decoder);
    progress.progress_monitor = limitScans;
    decoder.progress = &progress;
    jpeg_mem_src(&decoder, bytes, (unsigned long)size);
    if (jpeg_read_header(&decoder, TRUE) == JPEG_HEADER_OK &&
        (decoder.num_components == 1 || decoder.num_components == 3) && decoder.image_width <= kMaxPictureSide &&
        decoder.image_height <= kMaxPictureSide) {
      image->width = (int)decoder.image_width;
      image->height = (int)decoder.image_height;
      image->bytesPerPixel = decoder.num_components;
      decoder.out_color_space = JCS_EXT_BGRA;
      if (!image->allocate(1)) {
        result = kImageOutOfMemory;
      } else {
        jpeg_start_decompress(&decoder);
        while (decoder.output_scanline < decoder.output_height) {
          JSAMPROW row = image->picture(0) + (size_t)decoder.output_scanline * image->width * 4;
          jpeg_read_scanlines(&decoder, &row, 1);
        }
        jpeg_finish_decompress(&decoder);
        result = kImageNoError;
      }
    }
  }
  jpeg_destroy_decompress(&decoder);
  return result;
}
