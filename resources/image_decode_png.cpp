// PNG reader on libpng: every colour type and bit depth comes out as 8-bit
// BGRA (palettes and tRNS expanded to alpha, grey copied to three channels,
// 16-bit channels cut to their high byte), interlaced files included.
//
// libpng reports errors by longjmp: everything the jump may skip lives in
// plain locals that are set before setjmp and freed after it in one place.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "resources/image_decode.h"

namespace {
struct MemoryReader {
  const unsigned char* bytes;
  size_t size, position;
};
}  // namespace

static void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  MemoryReader* reader = (MemoryReader*)png_get_io_ptr(png);
  if (count > reader->size - reader->position) png_error(png, "file ends early");
  std::memcpy(out, reader->bytes + reader->position, count);
  reader->position += count;
}

// The show has no console to tell; the failure is logged with its code.
static void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
static void silentWarning(png_structp, png_const_charp) {}

static int bytesPerFilePixel(int colourType, int depth) {
  int channels = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE ? 1
                 : colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                 ? 2
                 : colourType == PNG_COLOR_TYPE_RGB                                        ? 3
                                                                                           : 4;
  return depth == 16 ? channels * 2 : channels;
}

int decodePng(const unsigned char* bytes, size_t size, DecodedImage* image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
  if (!png) return kImageOutOfMemory;
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  MemoryReader reader = {bytes, size, 0};
  volatile int result = kImagePngLibraryError;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    image->width = (int)width;
    image->height = (int)height;
    // A transparent colour (tRNS) in a grey or RGB file counts as an alpha channel.
    bool keyedAlpha = colourType != PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS);
    image->bytesPerPixel = bytesPerFilePixel(colourType, depth) + (keyedAlpha ? (depth == 16 ? 2 : 1) : 0);

    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)width * 4) png_error(png, "unexpected row size");
    rows = new (std::nothrow) png_bytep[height];
    if (!rows || !image->allocate(1)) {
      result = kImageOutOfMemory;
    } else {
      for (png_uint_32 y = 0; y < height; ++y) rows[y] = image->picture(0) + (size_t)y * width * 4;
      png_read_image(png, rows);
      result = kImageNoError;
    }
  }
  delete[] rows;
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return result;
}
