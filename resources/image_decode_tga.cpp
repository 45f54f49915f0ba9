// TGA reader: true colour (15/16, 24, 32 bits), grey (8 bits) and colour-mapped
// (8-bit indexes into a map of 15/16-, 24- or 32-bit entries), each plain or
// run-length coded, stored top row first or bottom row first.
//
// Pixels are first read into one packed value each (B, G, R, A order as the
// file stores them), then expanded; a run-length packet may not run past the
// picture or the file.
#include "resources/image_decode.h"

namespace {
// Reads one file pixel at a time from the pixel data, whether plain or in
// run-length packets.
struct PixelStream {
  const unsigned char* bytes;
  size_t size, position;
  unsigned pixelBytes;
  bool runLength;
  unsigned left = 0;        // pixels left in the current packet
  bool repeating = false;   // the packet repeats one pixel
  const unsigned char* current = nullptr;

  // The next pixel's bytes, or null when the file ends first.
  const unsigned char* next() {
    if (!runLength) return take();
    if (left == 0) {
      if (position >= size) return nullptr;
      unsigned packet = bytes[position++];
      left = (packet & 0x7F) + 1;
      repeating = (packet & 0x80) != 0;
      if (repeating && !(current = take())) return nullptr;
    }
    --left;
    return repeating ? current : take();
  }
  const unsigned char* take() {
    if (size - position < pixelBytes) return nullptr;
    const unsigned char* pixel = bytes + position;
    position += pixelBytes;
    return pixel;
  }
};
}  // namespace

// One stored colour (a map entry or a true-colour pixel) of `bits` as BGRA.
// 15- and 16-bit colours are 5 bits a channel, shifted up to 8 bits as
// pictures in this format have always been shown (31 becomes 248); their top
// bit is not alpha (the writers of such files disagree on it).
static void expandColour(const unsigned char* p, unsigned bits, unsigned char* out) {
  if (bits == 15 || bits == 16) {
    unsigned value = (unsigned)p[0] | (unsigned)p[1] << 8;
    unsigned channels[3] = {value & 0x1F, (value >> 5) & 0x1F, (value >> 10) & 0x1F};
    for (int i = 0; i < 3; ++i) out[i] = (unsigned char)(channels[i] << 3);
    out[3] = 0xFF;
    return;
  }
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
  out[3] = bits == 32 ? p[3] : 0xFF;
}

int decodeTga(const unsigned char* bytes, size_t size, DecodedImage* image) {
  if (checkTga(bytes, size, nullptr) != ImageCheckOk) return kImageInvalidFileHeader;
  TgaHeader h = readTgaHeader(bytes);
  unsigned kind = h.imageType & 7;
  size_t mapStart = kTgaHeaderBytes + h.idLength;
  unsigned mapEntryBytes = (h.mapEntryBits + 7) / 8;
  size_t mapBytes = h.colourMapType ? (size_t)h.mapLength * mapEntryBytes : 0;

  image->width = (int)h.width;
  image->height = (int)h.height;
  unsigned pixelBytes = (h.pixelBits + 7) / 8;
  // The log names what the file holds per pixel: an index for a mapped file,
  // three channels for 5-bit ones.
  image->bytesPerPixel = kind == 1 ? 1 : (h.pixelBits == 15 || h.pixelBits == 16) ? 3 : (int)pixelBytes;
  if (!image->allocate(1)) return kImageOutOfMemory;

  PixelStream stream = {bytes, size, mapStart + mapBytes, pixelBytes, h.imageType >= 8};
  bool topFirst = (h.descriptor & 0x20) != 0;
  for (unsigned row = 0; row < h.height; ++row) {
    unsigned char* out = image->picture(0) + (size_t)(topFirst ? row : h.height - 1 - row) * h.width * 4;
    for (unsigned column = 0; column < h.width; ++column, out += 4) {
      const unsigned char* pixel = stream.next();
      if (!pixel) return kImageIllegalFileValue;
      if (kind == 3) {
        out[0] = out[1] = out[2] = pixel[0];
        out[3] = 0xFF;
      } else if (kind == 2) {
        expandColour(pixel, h.pixelBits, out);
      } else {
        unsigned index = pixel[0];
        if (index < h.mapFirst || index - h.mapFirst >= h.mapLength) return kImageIllegalFileValue;
        expandColour(bytes + mapStart + (size_t)(index - h.mapFirst) * mapEntryBytes, h.mapEntryBits, out);
      }
    }
  }
  return kImageNoError;
}
