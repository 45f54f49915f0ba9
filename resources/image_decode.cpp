// Picks the reader for a file's type.
#include "resources/image_decode.h"

#include <new>

bool DecodedImage::allocate(int count) {
  pictures = count;
  // nothrow new yields null instead of throwing, so a failed allocation becomes a false return;
  // width and height must be set first, since pictureBytes reads them.
  bgra.reset(new (std::nothrow) unsigned char[pictureBytes() * (size_t)count]);
  return bgra != nullptr;
}

int decodeImage(const unsigned char* bytes, size_t size, ImageType type, DecodedImage* image) {
  *image = DecodedImage();
  int result = kImageFormatNotSupported;
  switch (type) {
    case ImagePng: result = decodePng(bytes, size, image); break;
    case ImageJpeg: result = decodeJpeg(bytes, size, image); break;
    case ImageDds: result = decodeDds(bytes, size, image); break;
    case ImageTga: result = decodeTga(bytes, size, image); break;
    default: break;
  }
  // Resetting drops whatever a failing reader set or allocated.
  if (result != kImageNoError) *image = DecodedImage();
  return result;
}
