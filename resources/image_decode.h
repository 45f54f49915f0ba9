// Image decoding: the bytes of a picture file become 8-bit BGRA pictures.
//
//   DecodedImage image;
//   int code = decodeImage(bytes, size, ImagePng, &image);   // 0 or an error code
//   image.picture(0)  ->  width x height x 4 bytes, B G R A, top row first
//
// PNG goes through libpng, JPEG through libjpeg(-turbo); the DDS files the
// asset tool writes (uncompressed 32-bit BGRA, flat or cube faces) and TGA are
// read by our own small readers. Every reader is bounded by `size` and safe on
// any bytes, but the texture loader still runs the checks of image_check.h
// first, so a damaged file is refused with a reason before any decoder sees it.
//
// Every format ends up the same: 8 bits a channel, grey copied into blue, green
// and red, opaque alpha where the file has none, 16-bit channels cut to their
// high byte. `bytesPerPixel` is the file's own pixel size (3 for an RGB PNG,
// 1 for a grey JPEG), which the log reports.
//
// The error codes are the numeric codes of the DevIL image library's
// documented API (IL/il.h): Core.log has always shown those, and tools that
// read it know them.
#pragma once
#include <cstddef>
#include <memory>

#include "resources/image_check.h"

const int kImageNoError = 0x0000;
const int kImageOutOfMemory = 0x0502;          // IL_OUT_OF_MEMORY
const int kImageFormatNotSupported = 0x0503;   // IL_FORMAT_NOT_SUPPORTED
const int kImageIllegalFileValue = 0x0507;     // IL_ILLEGAL_FILE_VALUE
const int kImageInvalidFileHeader = 0x0508;    // IL_INVALID_FILE_HEADER
const int kImageJpegLibraryError = 0x05E2;     // IL_LIB_JPEG_ERROR
const int kImagePngLibraryError = 0x05E3;      // IL_LIB_PNG_ERROR

// The pictures of one file: one for most files, one per face for a DDS cube
// map (up to six), each width x height BGRA, top row first, one after the other.
class DecodedImage {
 public:
  int width = 0, height = 0;
  int bytesPerPixel = 0;
  int pictures = 0;
  std::unique_ptr<unsigned char[]> bgra;

  size_t pictureBytes() const { return (size_t)width * (size_t)height * 4; }
  unsigned char* picture(int index) const { return bgra.get() + (size_t)index * pictureBytes(); }
  // Makes room for `count` pictures of the size set; false when out of memory.
  bool allocate(int count);
};

// Decodes a file of the given type (as checkImage found it). 0 on success,
// otherwise one of the codes above; *image is then left empty.
int decodeImage(const unsigned char* bytes, size_t size, ImageType type, DecodedImage* image);

// One reader each (image_decode_<format>.cpp).
int decodePng(const unsigned char* bytes, size_t size, DecodedImage* image);
int decodeJpeg(const unsigned char* bytes, size_t size, DecodedImage* image);
int decodeDds(const unsigned char* bytes, size_t size, DecodedImage* image);
int decodeTga(const unsigned char* bytes, size_t size, DecodedImage* image);
