// DDS reader: the layout the asset tool writes, uncompressed 32-bit BGRA
// without mip levels, a flat picture or the faces of a cube map. Anything
// else (compressed encodings, other bit layouts, volumes) is not read;
// checkDds says which, with a reason, before this runs.
#include <cstring>

#include "resources/image_decode.h"

int decodeDds(const unsigned char* bytes, size_t size, DecodedImage* image) {
  const char* reason = nullptr;
  int check = checkDds(bytes, size, &reason);
  if (check == ImageCheckUnknownType) return kImageFormatNotSupported;
  if (check != ImageCheckOk) return kImageInvalidFileHeader;
  DdsLayout layout = ddsLayout(bytes);
  image->width = (int)layout.width;
  image->height = (int)layout.height;
  image->bytesPerPixel = 4;
  int faces = layout.pictures;
  if (!image->allocate(faces)) return kImageOutOfMemory;
  // checkDds has made sure every face is in the buffer; the bytes are already
  // B, G, R, A with the top row first.
  std::memcpy(image->bgra.get(), bytes + kDdsHeaderBytes, image->pictureBytes() * (size_t)faces);
  return kImageNoError;
}
