// Image checks: what a texture file must look like before the image decoder
// may see it.
//
// DevIL crashes, hangs or allocates gigabytes on malformed PNG, JPEG and DDS
// bytes, and it guesses "TGA" for bytes it does not recognise. So the type is
// taken from the content's magic bytes, and the file's structure is walked
// against the buffer first: PNG chunks with their CRCs, JPEG markers and
// segment lengths, the DDS header field by field. Only the DDS layout our asset
// tool writes (32-bit BGRA, 2D or cube faces, no mip levels) is accepted.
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
};

enum ImageCheckResult {
  ImageCheckOk = 0,
  ImageCheckUnknownType = 1,  // no known magic bytes
  ImageCheckMalformed = 2,    // the structure does not fit the buffer or the format
  ImageCheckUnsupported = 3,  // well-formed, but a variant we do not hand to the decoder
  ImageCheckTooLarge = 4,     // a side beyond the limits below
};

// Largest side of a PNG or JPEG picture, and of a DDS image or cube face.
const unsigned kMaxPictureSide = 8192;
const unsigned kMaxDdsSide = 4096;

// The type named by the first bytes; ImageUnknown when none matches.
ImageType detectImageType(const unsigned char* bytes, size_t size);

// Each returns ImageCheckOk or why not, with a short text in *reason (a static
// string; reason may be null).
int checkPng(const unsigned char* bytes, size_t size, const char** reason);
int checkJpeg(const unsigned char* bytes, size_t size, const char** reason);
int checkDds(const unsigned char* bytes, size_t size, const char** reason);

// Detects the type and runs its check; *type receives the detected type.
int checkImage(const unsigned char* bytes, size_t size, ImageType* type, const char** reason);
