// Image checks: what a texture file must look like before the image decoder
// may see it.
//
// A damaged file is refused here, with a reason for the log, before a decoder
// spends memory or time on it. The type is taken from the content's magic
// bytes (TGA, which has none, from a header whose every field holds a value
// the format allows), and the file's structure is walked against the buffer
// first: PNG chunks with their CRCs, JPEG markers and segment lengths, the DDS
// and TGA headers field by field. Only the DDS layout our asset tool writes
// (32-bit BGRA, 2D or cube faces, no mip levels) is accepted; a compressed DDS
// is refused as such.
//
// Pure functions over a byte range: no globals, no allocation, every read
// bounded by `size`. They are safe to feed any bytes (tests and fuzzers do).
#pragma once
#include <cstddef>

enum ImageType {
  ImageUnknown = 0,
  ImagePng = 1,
  ImageJpeg = 2,
  ImageDds = 3,
  ImageTga = 4,
};

enum ImageCheckResult {
  ImageCheckOk = 0,
  ImageCheckUnknownType = 1,  // no known magic bytes
  ImageCheckMalformed = 2,    // the structure does not fit the buffer or the format
  ImageCheckUnsupported = 3,  // well-formed, but a variant we do not hand to the decoder
  ImageCheckTooLarge = 4,     // a side beyond the limits below
};

// Largest side of a PNG, JPEG or TGA picture, and of a DDS image or cube face.
const unsigned kMaxPictureSide = 8192;
const unsigned kMaxDdsSide = 4096;

// The type named by the first bytes; ImageUnknown when none matches.
ImageType detectImageType(const unsigned char* bytes, size_t size);

// Each returns ImageCheckOk or why not, with a short text in *reason (a static
// string; reason may be null).
int checkPng(const unsigned char* bytes, size_t size, const char** reason);
int checkJpeg(const unsigned char* bytes, size_t size, const char** reason);
int checkDds(const unsigned char* bytes, size_t size, const char** reason);
int checkTga(const unsigned char* bytes, size_t size, const char** reason);

// The DDS magic and header, and the size and picture count of a DDS file that
// passed checkDds (one picture, or one per cube face named in its header).
const size_t kDdsHeaderBytes = 128;
struct DdsLayout {
  unsigned width, height;
  int pictures;
};
DdsLayout ddsLayout(const unsigned char* bytes);

// The fields of a TGA header (18 bytes, little-endian).
struct TgaHeader {
  unsigned idLength, colourMapType, imageType;
  unsigned mapFirst, mapLength, mapEntryBits;
  unsigned width, height, pixelBits, descriptor;
};
const size_t kTgaHeaderBytes = 18;
TgaHeader readTgaHeader(const unsigned char* bytes);  // needs kTgaHeaderBytes

// Detects the type and runs its check; *type receives the detected type.
int checkImage(const unsigned char* bytes, size_t size, ImageType* type, const char** reason);
