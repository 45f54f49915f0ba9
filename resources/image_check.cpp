// Structural checks of PNG, JPEG, DDS and TGA bytes before they are decoded.
//
// [SECTION] helpers
// [SECTION] PNG: signature, chunk walk, CRCs, header values
// [SECTION] JPEG: marker walk, frame header, entropy-coded data
// [SECTION] DDS: the header our asset tool writes, and the data size
// [SECTION] TGA: header values, and the data size of uncompressed pictures
//
// Each check walks the file front to back and never reads a byte before it
// has made sure the byte lies inside the buffer; lengths taken from the file
// are compared with what is left rather than added to a position, so no
// arithmetic overflows. A check says nothing about the pixel data itself:
// the decoders cope with odd pixels, not with lying structure.
#include "resources/image_check.h"

#include <zlib.h>

#include <cstdint>

// ----------------------------------------------------------------------------
// [SECTION] helpers
// ----------------------------------------------------------------------------

static uint32_t bigEndian32(const unsigned char* p) {
  // Assembles four bytes most significant first, as PNG and JPEG store numbers: 00 00 01 00 gives
  // 256. Each byte is widened before it is shifted.
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

static uint32_t bigEndian16(const unsigned char* p) { return (uint32_t)p[0] << 8 | (uint32_t)p[1]; }

// DDS and TGA store numbers least significant first: 00 01 00 00 gives 256.
static uint32_t littleEndian32(const unsigned char* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint32_t littleEndian16(const unsigned char* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }

// Stores the reason only when the caller asked for one and passes the result through, so each
// refusal is a single return.
static int refuse(int result, const char* why, const char** reason) {
  if (reason) *reason = why;
  return result;
}

// TGA files have no magic bytes: a header is taken for TGA only when every
// field that has a fixed set of values holds one of them, so text and other
// stray bytes stay "unknown".
static bool looksLikeTga(const unsigned char* bytes, size_t size) {
  // The whole header must be present before any field is read, since readTgaHeader reads without
  // bounds checks.
  if (size < kTgaHeaderBytes) return false;
  TgaHeader h = readTgaHeader(bytes);
  bool mapped = h.imageType == 1 || h.imageType == 9;
  bool known = mapped || h.imageType == 2 || h.imageType == 3 || h.imageType == 10 || h.imageType == 11;
  // Types 1 and 9 are colour-mapped and must declare a colour map; the other accepted types must
  // declare none.
  if (!known || h.colourMapType != (mapped ? 1u : 0u)) return false;
  if (h.pixelBits != 8 && h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32)
    return false;
  if (h.colourMapType == 1 && h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 &&
      h.mapEntryBits != 32)
    return false;
  return (h.descriptor & 0xC0) == 0 && h.width > 0 && h.height > 0;
}

static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

ImageType detectImageType(const unsigned char* bytes, size_t size) {
  if (!bytes) return ImageUnknown;
  // TGA, which has no magic bytes, is tried last, so a file with a PNG, JPEG or DDS magic is never
  // taken for TGA.
  if (size >= 8) {
    bool png = true;
    for (int i = 0; i < 8; ++i) png = png && bytes[i] == kPngSignature[i];
    if (png) return ImagePng;
  }
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageJpeg;
  if (size >= 4 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S' && bytes[3] == ' ') return ImageDds;
  if (looksLikeTga(bytes, size)) return ImageTga;
  return ImageUnknown;
}

// ----------------------------------------------------------------------------
// [SECTION] PNG
// ----------------------------------------------------------------------------

static bool isChunkLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

static bool sameType(const unsigned char* type, const char* name) {
  return type[0] == (unsigned char)name[0] && type[1] == (unsigned char)name[1] &&
         type[2] == (unsigned char)name[2] && type[3] == (unsigned char)name[3];
}

// Bit depths the PNG standard allows for each colour type.
static bool validDepth(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

static int checkPngHeader(const unsigned char* data, uint32_t length, unsigned* colourType, const char** reason) {
  // The header's data is width, height, bit depth, colour type, compression, filter and interlace;
  // only a length of 13 keeps the reads up to offset 12 inside the chunk.
  if (length != 13) return refuse(ImageCheckMalformed, "png header chunk is not 13 bytes", reason);
  uint32_t width = bigEndian32(data);
  uint32_t height = bigEndian32(data + 4);
  if (width == 0 || height == 0) return refuse(ImageCheckMalformed, "png picture has no pixels", reason);
  // Too large is its own result, so a caller can tell an oversized but sound picture from a broken
  // one.
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    return refuse(ImageCheckTooLarge, "png picture is too large", reason);
  *colourType = data[9];
  if (!validDepth(data[9], data[8])) return refuse(ImageCheckMalformed, "png bit depth and colour type do not fit", reason);
  // Compression and filter method 0 are the only ones the PNG standard defines; interlace is 0
  // (none) or 1 (Adam7).
  if (data[10] != 0 || data[11] != 0 || data[12] > 1)
    return refuse(ImageCheckMalformed, "png compression, filter or interlace method unknown", reason);
  return ImageCheckOk;
}

int checkPng(const unsigned char* bytes, size_t size, const char** reason) {
  if (detectImageType(bytes, size) != ImagePng) return refuse(ImageCheckUnknownType, "no png signature", reason);
  // The walk starts after the 8-byte signature; each chunk is a 4-byte length, a 4-byte type, its
  // data and a 4-byte CRC.
  size_t position = 8;
  bool sawHeader = false, sawPalette = false, sawData = false;
  unsigned colourType = 0;
  for (;;) {
    // Each step adds at most what the length check below allows, so position never passes size and
    // this subtraction cannot wrap.
    if (size - position < 12) return refuse(ImageCheckMalformed, "png ends before its end chunk", reason);
    uint32_t length = bigEndian32(bytes + position);
    const unsigned char* type = bytes + position + 4;
    const unsigned char* data = bytes + position + 8;
    // The length is compared with what is left after the chunk's 12 framing bytes, never added to
    // position first; PNG caps a chunk length at 2^31-1.
    if (length > 0x7FFFFFFFu || length > size - position - 12)
      return refuse(ImageCheckMalformed, "png chunk runs past the end of the file", reason);
    for (int i = 0; i < 4; ++i)
      if (!isChunkLetter(type[i])) return refuse(ImageCheckMalformed, "png chunk type is not four letters", reason);
    uint32_t storedCrc = bigEndian32(data + length);
    // The CRC covers type and data but not the length field, so it runs length plus 4 bytes from
    // type; the cap above keeps that sum within uInt.
    uint32_t crc = (uint32_t)crc32(crc32(0L, Z_NULL, 0), type, (uInt)length + 4);
    if (crc != storedCrc) return refuse(ImageCheckMalformed, "png chunk crc does not match", reason);

    if (!sawHeader) {
      if (!sameType(type, "IHDR")) return refuse(ImageCheckMalformed, "png does not start with its header chunk", reason);
      int result = checkPngHeader(data, length, &colourType, reason);
      if (result != ImageCheckOk) return result;
      sawHeader = true;
    } else if (sameType(type, "IHDR")) {
      return refuse(ImageCheckMalformed, "png has a second header chunk", reason);
    } else if (sameType(type, "PLTE")) {
      // A palette is 1 to 256 entries of 3 bytes, so its length is a nonzero multiple of 3 up to
      // 768.
      if (length == 0 || length % 3 != 0 || length > 768)
        return refuse(ImageCheckMalformed, "png palette size is wrong", reason);
      sawPalette = true;
    } else if (sameType(type, "IDAT")) {
      // Colour type 3 needs its PLTE before the first IDAT; other colour types may have none.
      if (colourType == 3 && !sawPalette)
        return refuse(ImageCheckMalformed, "png palette picture has no palette", reason);
      sawData = true;
    } else if (sameType(type, "IEND")) {
      if (length != 0) return refuse(ImageCheckMalformed, "png end chunk is not empty", reason);
      if (!sawData) return refuse(ImageCheckMalformed, "png has no image data", reason);
      return ImageCheckOk;  // bytes after the end chunk are never read
    }
    // Chunks not named above pass once their framing and CRC are sound. Example: a 13-byte IHDR
    // moves position from 8 to 8 + 12 + 13 = 33.
    position += 12 + (size_t)length;
  }
}

// ----------------------------------------------------------------------------
// [SECTION] JPEG
// ----------------------------------------------------------------------------

// The frame types libjpeg decodes with Huffman coding: baseline, extended and
// progressive. Lossless, hierarchical and arithmetic frames are refused.
static bool isHuffmanFrame(unsigned marker) { return marker == 0xC0 || marker == 0xC1 || marker == 0xC2; }

// The remaining start-of-frame markers: C3, C5 to C7, C9 to CB and CD to CF. C4, C8 and CC lie in
// that range but are not frame headers, so they pass as ordinary segments.
static bool isOtherFrame(unsigned marker) {
  return (marker >= 0xC3 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Skips entropy-coded data from `position`; returns the position of the next
// marker's 0xFF, or size when the data runs to the end of the buffer.
static size_t skipEntropyData(const unsigned char* bytes, size_t size, size_t position) {
  // A 0xFF needs its following byte read, so the loop stops one byte short of the end; a lone
  // final 0xFF counts as data and the result is size.
  while (position + 1 < size) {
    if (bytes[position] != 0xFF) {
      ++position;
      continue;
    }
    unsigned next = bytes[position + 1];
    // Example: FF 00 FF D3 FF D9 steps over the first four bytes two at a time and returns the
    // position of FF D9.
    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
      position += 2;  // a stuffed 0xFF or a restart marker: still inside the scan
    } else if (next == 0xFF) {
      ++position;  // fill byte
    } else {
      return position;
    }
  }
  return size;
}

int checkJpeg(const unsigned char* bytes, size_t size, const char** reason) {
  if (detectImageType(bytes, size) != ImageJpeg) return refuse(ImageCheckUnknownType, "no jpeg start marker", reason);
  size_t position = 2;
  bool sawFrame = false, sawScan = false;
  unsigned components = 0;
  for (;;) {
    if (position >= size || bytes[position] != 0xFF)
      return refuse(ImageCheckMalformed, "jpeg ends before its end marker or a marker is missing", reason);
    while (position < size && bytes[position] == 0xFF) ++position;  // fill bytes before a marker
    if (position >= size) return refuse(ImageCheckMalformed, "jpeg ends inside a marker", reason);
    unsigned marker = bytes[position++];
    if (marker == 0xD9) {
      if (!sawFrame || !sawScan) return refuse(ImageCheckMalformed, "jpeg has no frame or no scan", reason);
      return ImageCheckOk;
    }
    if (marker == 0xD8 || marker == 0x00) return refuse(ImageCheckMalformed, "jpeg marker out of place", reason);
    // Restart markers D0 to D7 and marker 01 carry no length field, so the walk goes straight on
    // to the next marker.
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no length field
    if (size - position < 2) return refuse(ImageCheckMalformed, "jpeg ends inside a segment length", reason);
    uint32_t length = bigEndian16(bytes + position);
    // The length counts its own two bytes but not the marker, so it is checked against what is
    // left from the length field on; a value under 2 would not even cover itself.
    if (length < 2 || length > size - position)
      return refuse(ImageCheckMalformed, "jpeg segment runs past the end of the file", reason);
    const unsigned char* segment = bytes + position + 2;
    uint32_t body = length - 2;

    if (isHuffmanFrame(marker)) {
      if (sawFrame) return refuse(ImageCheckMalformed, "jpeg has two frames", reason);
      // The body is precision, height, width and component count, 6 bytes, then 3 bytes per
      // component; the short check guards the fixed part before it is read.
      if (body < 6) return refuse(ImageCheckMalformed, "jpeg frame header is short", reason);
      uint32_t height = bigEndian16(segment + 1);
      uint32_t width = bigEndian16(segment + 3);
      components = segment[5];
      if (segment[0] != 8) return refuse(ImageCheckUnsupported, "jpeg sample precision is not 8 bits", reason);
      if (width == 0 || height == 0) return refuse(ImageCheckMalformed, "jpeg picture has no pixels", reason);
      if (width > kMaxPictureSide || height > kMaxPictureSide)
        return refuse(ImageCheckTooLarge, "jpeg picture is too large", reason);
      if (components != 1 && components != 3)
        return refuse(ImageCheckUnsupported, "jpeg has neither 1 nor 3 components", reason);
      // Example: 3 components need a body of 6 + 9 = 15 bytes, that is a length field of 17.
      if (body != 6 + 3 * components) return refuse(ImageCheckMalformed, "jpeg frame header size is wrong", reason);
      sawFrame = true;
    } else if (isOtherFrame(marker)) {
      return refuse(ImageCheckUnsupported, "jpeg frame type is not baseline or progressive", reason);
    } else if (marker == 0xDA) {
      if (!sawFrame) return refuse(ImageCheckMalformed, "jpeg scan before its frame", reason);
      if (body < 1) return refuse(ImageCheckMalformed, "jpeg scan header is short", reason);
      unsigned scanComponents = segment[0];
      // A scan body is the component count, 2 bytes per component and 3 closing bytes: one
      // component gives 1 + 2 + 3 = 6 bytes, which is 4 + 2 × 1.
      if (scanComponents < 1 || scanComponents > components || body != 4 + 2 * scanComponents)
        return refuse(ImageCheckMalformed, "jpeg scan header size is wrong", reason);
      sawScan = true;
      // Entropy-coded data follows the scan header with no length, so it is skipped to the next
      // real marker; when it runs to the end, the check at the top of the loop refuses the file.
      position = skipEntropyData(bytes, size, position + length);
      continue;
    }
    position += length;
  }
}

// ----------------------------------------------------------------------------
// [SECTION] DDS
// ----------------------------------------------------------------------------

// Header flags, pixel-format flags and caps of the DirectDraw Surface format.
static const uint32_t kDdsCaps = 0x1, kDdsHeight = 0x2, kDdsWidth = 0x4, kDdsPitch = 0x8;
static const uint32_t kDdsPixelFormat = 0x1000, kDdsMipMapCount = 0x20000;
// A header must carry these four flags and may add only the pitch and mip-count flags; any other
// flag is refused.
static const uint32_t kDdsRequired = kDdsCaps | kDdsHeight | kDdsWidth | kDdsPixelFormat;
static const uint32_t kDdsAllowed = kDdsRequired | kDdsPitch | kDdsMipMapCount;
static const uint32_t kPixelAlpha = 0x1, kPixelFourCc = 0x4, kPixelRgb = 0x40;
// caps2 bits: cube map, the six face bits 0x400 to 0x8000, and volume.
static const uint32_t kCaps2CubeMap = 0x200, kCaps2AllFaces = 0xFC00, kCaps2Volume = 0x200000;

// Example: caps2 0xFE00 holds all six face bits and gives 6.
static int faceCount(uint32_t caps2) {
  int count = 0;
  for (uint32_t bit = 0x400; bit <= 0x8000; bit <<= 1)
    if (caps2 & bit) ++count;
  return count;
}

int checkDds(const unsigned char* bytes, size_t size, const char** reason) {
  if (detectImageType(bytes, size) != ImageDds) return refuse(ImageCheckUnknownType, "no dds magic", reason);
  // The size check comes before any field is read; header offsets below count from the byte after
  // the 4-byte magic.
  if (size < kDdsHeaderBytes) return refuse(ImageCheckMalformed, "dds header is cut short", reason);
  const unsigned char* header = bytes + 4;
  uint32_t headerSize = littleEndian32(header);
  uint32_t flags = littleEndian32(header + 4);
  uint32_t height = littleEndian32(header + 8);
  uint32_t width = littleEndian32(header + 12);
  uint32_t pitch = littleEndian32(header + 16);
  uint32_t depth = littleEndian32(header + 20);
  uint32_t mipMaps = littleEndian32(header + 24);
  const unsigned char* format = header + 72;
  uint32_t caps2 = littleEndian32(header + 108);

  if (headerSize != 124 || littleEndian32(format) != 32)
    return refuse(ImageCheckMalformed, "dds header sizes are wrong", reason);
  // Checked before the header flags, so a compressed file is reported as compressed even when its
  // flags would also be refused.
  if (littleEndian32(format + 4) & kPixelFourCc)
    return refuse(ImageCheckUnsupported, "dds pixels are compressed; only uncompressed 32-bit BGRA is read", reason);
  if ((flags & kDdsRequired) != kDdsRequired || (flags & ~kDdsAllowed) != 0)
    return refuse(ImageCheckUnsupported, "dds header flags are not those of an uncompressed picture", reason);
  if (width == 0 || height == 0) return refuse(ImageCheckMalformed, "dds picture has no pixels", reason);
  if (width > kMaxDdsSide || height > kMaxDdsSide) return refuse(ImageCheckTooLarge, "dds picture is too large", reason);
  if (depth > 1 || (caps2 & kCaps2Volume)) return refuse(ImageCheckUnsupported, "dds volume textures are not read", reason);
  if (mipMaps > 1) return refuse(ImageCheckUnsupported, "dds mip levels are not read", reason);
  // With the pitch flag set, a row must be exactly 4 bytes per pixel; without it the pitch field
  // is not used.
  if ((flags & kDdsPitch) && pitch != width * 4) return refuse(ImageCheckMalformed, "dds pitch does not fit the width", reason);

  // 32-bit BGRA in memory order: blue, green, red, alpha bytes.
  if (littleEndian32(format + 4) != (kPixelRgb | kPixelAlpha) || littleEndian32(format + 12) != 32 ||
      littleEndian32(format + 16) != 0x00FF0000u || littleEndian32(format + 20) != 0x0000FF00u ||
      littleEndian32(format + 24) != 0x000000FFu || littleEndian32(format + 28) != 0xFF000000u)
    return refuse(ImageCheckUnsupported, "dds pixel format is not 32-bit BGRA", reason);

  // A cube map stores one full picture per face named in caps2, so the data size scales with that
  // count.
  uint64_t images = 1;
  if (caps2 & kCaps2CubeMap) {
    int faces = faceCount(caps2);
    if (faces == 0) return refuse(ImageCheckMalformed, "dds cube map names no face", reason);
    if (width != height) return refuse(ImageCheckMalformed, "dds cube faces are not square", reason);
    images = (uint64_t)faces;
  } else if (caps2 & kCaps2AllFaces) {
    return refuse(ImageCheckMalformed, "dds names cube faces without being a cube map", reason);
  }
  // The product is taken in 64 bits from the first factor on and compared with what follows the
  // header, never added to a position. Example: a 256 by 256 cube map with six faces needs 6 × 256
  // × 256 × 4 = 1,572,864 bytes.
  uint64_t dataBytes = images * width * height * 4;
  if (dataBytes > size - kDdsHeaderBytes) return refuse(ImageCheckMalformed, "dds pixel data is cut short", reason);
  return ImageCheckOk;
}

// Reads the header without bounds or format checks; only bytes that checkDds accepted are known to
// hold a full header.
DdsLayout ddsLayout(const unsigned char* bytes) {
  const unsigned char* header = bytes + 4;
  uint32_t caps2 = littleEndian32(header + 108);
  return {littleEndian32(header + 12), littleEndian32(header + 8), (caps2 & kCaps2CubeMap) ? faceCount(caps2) : 1};
}

// ----------------------------------------------------------------------------
// [SECTION] TGA
// ----------------------------------------------------------------------------

TgaHeader readTgaHeader(const unsigned char* bytes) {
  // Takes the fields at their fixed offsets in the 18-byte header; bytes 8 to 11 are not read. The
  // caller must supply the whole header.
  TgaHeader h;
  h.idLength = bytes[0];
  h.colourMapType = bytes[1];
  h.imageType = bytes[2];
  h.mapFirst = littleEndian16(bytes + 3);
  h.mapLength = littleEndian16(bytes + 5);
  h.mapEntryBits = bytes[7];
  h.width = littleEndian16(bytes + 12);
  h.height = littleEndian16(bytes + 14);
  h.pixelBits = bytes[16];
  h.descriptor = bytes[17];
  return h;
}

int checkTga(const unsigned char* bytes, size_t size, const char** reason) {
  // Detection has already checked the header size and every enumerated field, so only the
  // size-dependent rules remain here.
  if (detectImageType(bytes, size) != ImageTga) return refuse(ImageCheckUnknownType, "no tga header", reason);
  TgaHeader h = readTgaHeader(bytes);
  if (h.width > kMaxPictureSide || h.height > kMaxPictureSide)
    return refuse(ImageCheckTooLarge, "tga picture is too large", reason);
  // Masking with 7 drops the run-length bit, so types 9, 10 and 11 meet the rules of 1, 2 and 3.
  unsigned kind = h.imageType & 7;  // 1 mapped, 2 true colour, 3 grey; +8 run-length coded
  // Example: mapFirst 200 and mapLength 100 reach index 300, past what an 8-bit index can name,
  // and are refused.
  if (kind == 1 && (h.pixelBits != 8 || h.mapLength == 0 || h.mapFirst + h.mapLength > 256))
    return refuse(ImageCheckUnsupported, "tga colour map is not one of up to 256 entries with 8-bit indexes", reason);
  if (kind == 2 && h.pixelBits == 8) return refuse(ImageCheckMalformed, "tga true-colour pixels of 8 bits", reason);
  if (kind == 3 && h.pixelBits != 8) return refuse(ImageCheckUnsupported, "tga grey pixels are not 8 bits", reason);
  // Bit 4 of the descriptor means rows run right to left; bit 5, top to bottom, is allowed.
  if (h.descriptor & 0x10) return refuse(ImageCheckUnsupported, "tga rows run right to left", reason);
  // Map entries take whole bytes: a 15-bit entry takes 2, so 256 of them take 512.
  uint64_t mapBytes = h.colourMapType ? (uint64_t)h.mapLength * ((h.mapEntryBits + 7) / 8) : 0;
  uint64_t before = kTgaHeaderBytes + h.idLength + mapBytes;
  if (before > size) return refuse(ImageCheckMalformed, "tga colour map runs past the end of the file", reason);
  uint64_t pixelBytes = (uint64_t)h.width * h.height * ((h.pixelBits + 7) / 8);
  // Only uncompressed pictures must hold every pixel. Example: 100 by 50 pixels of 24 bits need
  // 15,000 bytes after header, id and map.
  if (h.imageType < 8 && pixelBytes > size - before)
    return refuse(ImageCheckMalformed, "tga pixel data is cut short", reason);
  // A run-length packet covers at most 128 pixels with a count byte and one pixel.
  uint64_t packets = ((uint64_t)h.width * h.height + 127) / 128;
  // Run-length data has no fixed size before decoding, so only a lower bound is checked: one
  // packet per 128 pixels, each a count byte and one pixel. Example: 1000 pixels of 32 bits need
  // at least 8 packets of 5 bytes, 40 bytes.
  if (h.imageType >= 8 && packets * (1 + (h.pixelBits + 7) / 8) > size - before)
    return refuse(ImageCheckMalformed, "tga run-length data is too short for its picture", reason);
  return ImageCheckOk;
}

// Detects the type once, reports it when asked, and hands the bytes to that format's check, which
// detects the type again before its walk.
int checkImage(const unsigned char* bytes, size_t size, ImageType* type, const char** reason) {
  ImageType detected = detectImageType(bytes, size);
  if (type) *type = detected;
  switch (detected) {
    case ImagePng: return checkPng(bytes, size, reason);
    case ImageJpeg: return checkJpeg(bytes, size, reason);
    case ImageDds: return checkDds(bytes, size, reason);
    case ImageTga: return checkTga(bytes, size, reason);
    default: return refuse(ImageCheckUnknownType, "not a png, jpeg, dds or tga file", reason);
  }
}
