// ZIP reading, following the PKWARE APPNOTE for the structure and RFC 1951 for
// deflate data.
//
// [SECTION] handle and little helpers
// [SECTION] opening: the end record search and the prefix
// [SECTION] lookup: the central directory walk
// [SECTION] extraction: stored, deflated and traditionally encrypted items
//
// Every extracted item is checked against the CRC-32 its directory record
// stores: damage inside a stored item, or deflate data altered in a way that
// still inflates, would otherwise reach the loaders as good data.
//
// The handle owns the FILE and, while an item is being extracted, a 16 KiB
// input buffer and the inflater. Sizes and offsets from the file are never
// trusted: every read is bounded by the archive's length, and a directory
// record whose data could not lie inside the archive is a damaged archive.
#include "resources/zip_reader.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/text.h"

// ----------------------------------------------------------------------------
// [SECTION] handle and little helpers
// ----------------------------------------------------------------------------

static const uint32_t kInputBufferSize = 16384;
static const uint32_t kEndRecordSearchLimit = 65535;
static const uint32_t kSearchBlock = 1028;

struct ArchiveHandle {
  FILE* file = nullptr;
  int64_t fileStart = 0;     // position of the archive file's first byte
  int64_t length = 0;        // bytes from fileStart to the end of the file
  int64_t prefix = 0;        // bytes in front of the archive proper
  uint32_t directoryOffset = 0;
  uint32_t directorySize = 0;
  uint32_t recordCount = 0;
  int lastError = 0;
  std::string password;
  bool hasPassword = false;

  // The current item.
  bool hasCurrent = false;
  int32_t currentIndex = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t modTime = 0;
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t nameLength = 0;
  uint32_t localHeaderOffset = 0;

  // Extraction state of the current item.
  bool prepared = false;
  unsigned char* input = nullptr;
  uint32_t inputAvailable = 0;
  uint32_t inputPosition = 0;
  uint32_t remainingInput = 0;
  uint32_t remainingOutput = 0;
  int64_t dataPosition = 0;  // next compressed byte to read, relative to fileStart
  z_stream inflater;
  bool inflaterReady = false;
  bool streamEnded = false;
  uint32_t outputCrc = 0;  // CRC-32 of the bytes written so far
  uint32_t keys[3] = {0, 0, 0};  // traditional PKWARE decryption keys
  bool encrypted = false;
};

static uint16_t readLE16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
static uint32_t readLE32(const unsigned char* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Reads exactly count bytes at offset (relative to the archive file's start).
static bool readAt(ArchiveHandle* h, int64_t offset, void* buffer, uint32_t count) {
  if (offset < 0 || offset + (int64_t)count > h->length) return false;
  if (fseeko(h->file, (off_t)(h->fileStart + offset), SEEK_SET) != 0) return false;
  return fread(buffer, 1, count, h->file) == count;
}

const char* archiveResultText(int code) {
  switch (code) {
    case ArchiveOk: return "ok";
    case ArchiveCannotOpen: return "cannot open file";
    case ArchiveOutOfMemory: return "out of memory";
    case ArchiveNoSuchItem: return "no such item";
    case ArchiveMoreData: return "more data remain";
    case ArchiveDamaged: return "damaged archive";
    case ArchiveReadError: return "read error";
    case ArchiveNotSupported: return "not supported";
    case ArchiveBadArgument: return "bad argument";
    case ArchiveNoStartPosition: return "cannot read file position";
    case ArchiveBadDeflateData: return "bad deflate data";
    case ArchiveBadPassword: return "bad password";
  }
  return "unknown error";
}

static void releaseExtraction(ArchiveHandle* h) {
  if (h->inflaterReady) inflateEnd(&h->inflater);
  h->inflaterReady = false;
  std::free(h->input);
  h->input = nullptr;
  h->prepared = false;
  h->inputAvailable = h->inputPosition = 0;
  h->streamEnded = false;
  h->encrypted = false;
}

static void dropCurrentItem(ArchiveHandle* h) {
  releaseExtraction(h);
  h->hasCurrent = false;
}

// ----------------------------------------------------------------------------
// [SECTION] opening: the end record search and the prefix
// ----------------------------------------------------------------------------

// Searches backwards for the end-of-central-directory signature, as the
// APPNOTE reader does: 1028-byte blocks stepping 1024 bytes, so a signature that
// straddles two blocks is still seen. Returns the offset or -1.
static int64_t findEndRecord(ArchiveHandle* h) {
  int64_t limit = h->length < kEndRecordSearchLimit ? h->length : kEndRecordSearchLimit;
  unsigned char block[kSearchBlock];
  int64_t distance = 4;
  while (distance < limit) {
    distance += 1024;
    if (distance > limit) distance = limit;
    int64_t readPosition = h->length - distance;
    uint32_t count = (uint32_t)(distance < kSearchBlock ? distance : kSearchBlock);
    if (!readAt(h, readPosition, block, count)) return -1;
    for (int i = (int)count - 4; i >= 0; --i) {
      if (block[i] == 0x50 && block[i + 1] == 0x4B && block[i + 2] == 0x05 && block[i + 3] == 0x06)
        return readPosition + i;
    }
  }
  return -1;
}

int openArchive(const char* fileName, const char* password, ArchiveHandle** handle) {
  if (!handle || !fileName) return ArchiveBadArgument;
  *handle = nullptr;
  FILE* file = openFile(fileName, "rb");
  if (!file) return ArchiveCannotOpen;

  ArchiveHandle* h = new (std::nothrow) ArchiveHandle;
  if (!h) {
    std::fclose(file);
    return ArchiveOutOfMemory;
  }
  h->file = file;
  if (password) {
    h->password = password;
    h->hasPassword = true;
  }

  int result = ArchiveOk;
  off_t start = ftello(file);
  if (start < 0) result = ArchiveNoStartPosition;
  if (result == ArchiveOk) {
    h->fileStart = start;
    if (fseeko(file, 0, SEEK_END) != 0) {
      result = ArchiveDamaged;
    } else {
      off_t end = ftello(file);
      h->length = end - start;
      if (h->length < 22) result = ArchiveDamaged;
    }
  }

  int64_t recordPosition = -1;
  if (result == ArchiveOk) {
    recordPosition = findEndRecord(h);
    if (recordPosition < 0) result = ArchiveDamaged;
  }
  if (result == ArchiveOk) {
    unsigned char record[18];
    if (!readAt(h, recordPosition + 4, record, sizeof record)) {
      result = ArchiveDamaged;
    } else {
      uint16_t thisDisk = readLE16(record);
      uint16_t directoryDisk = readLE16(record + 2);
      uint16_t recordsOnDisk = readLE16(record + 4);
      uint16_t recordsTotal = readLE16(record + 6);
      h->directorySize = readLE32(record + 8);
      h->directoryOffset = readLE32(record + 12);
      if (recordsOnDisk != recordsTotal || thisDisk != 0 || directoryDisk != 0) {
        result = ArchiveNotSupported;
      } else {
        h->recordCount = recordsTotal;
        int64_t directoryEnd = (int64_t)h->directoryOffset + h->directorySize;
        if (recordPosition < directoryEnd) result = ArchiveDamaged;
        else h->prefix = recordPosition - directoryEnd;
      }
    }
  }

  if (result != ArchiveOk) {
    std::fclose(file);
    delete h;
    return result;
  }
  *handle = h;
  return ArchiveOk;
}

int closeArchive(ArchiveHandle* handle) {
  if (!handle) return ArchiveBadArgument;
  dropCurrentItem(handle);
  if (handle->file) std::fclose(handle->file);
  delete handle;
  return ArchiveOk;
}

// ----------------------------------------------------------------------------
// [SECTION] lookup: the central directory walk
// ----------------------------------------------------------------------------

static bool namesEqual(const char* stored, const char* query, bool caseInsensitive) {
  if (!caseInsensitive) return std::strcmp(stored, query) == 0;
  for (;; ++stored, ++query) {
    int a = std::tolower((unsigned char)*stored);
    int b = std::tolower((unsigned char)*query);
    if (a != b) return false;
    if (a == 0) return true;
  }
}

// Deflate cannot expand by more than about 1032:1; a record that claims more,
// or a stored item whose two sizes differ, is lying about its data.
static bool sizesPlausible(uint16_t method, uint32_t compressed, uint32_t uncompressed) {
  if (method == 0) return compressed == uncompressed || compressed == uncompressed + 12;
  return (uint64_t)uncompressed <= (uint64_t)compressed * 1032u + 1024u;
}

int findItem(ArchiveHandle* h, ArchiveItem* item, bool caseInsensitive) {
  if (!h || !item) return ArchiveBadArgument;
  size_t queryLength = strnlen(item->name, sizeof item->name);
  if (queryLength >= 256) return h->lastError = ArchiveBadArgument;
  char query[260];
  std::memcpy(query, item->name, queryLength);
  query[queryLength] = 0;
  for (size_t i = 0; i < queryLength; ++i)
    if (query[i] == '\\') query[i] = '/';

  dropCurrentItem(h);
  if (h->recordCount == 0) return h->lastError = ArchiveNoSuchItem;

  int64_t position = h->prefix + h->directoryOffset;
  for (uint32_t index = 0; index < h->recordCount; ++index) {
    unsigned char record[46];
    if (!readAt(h, position, record, sizeof record) || readLE32(record) != 0x02014B50)
      return h->lastError = ArchiveDamaged;
    uint16_t flags = readLE16(record + 8);
    uint16_t method = readLE16(record + 10);
    uint16_t modTime = readLE16(record + 12);
    uint32_t crc = readLE32(record + 16);
    uint32_t compressedSize = readLE32(record + 20);
    uint32_t uncompressedSize = readLE32(record + 24);
    uint16_t nameLength = readLE16(record + 28);
    uint16_t extraLength = readLE16(record + 30);
    uint16_t commentLength = readLE16(record + 32);
    uint32_t localHeaderOffset = readLE32(record + 42);

    char stored[260];
    uint32_t storedLength = nameLength < 259 ? nameLength : 259;
    if (!readAt(h, position + 46, stored, storedLength)) return h->lastError = ArchiveDamaged;
    stored[storedLength] = 0;

    if (namesEqual(stored, query, caseInsensitive)) {
      if (method != 0 && method != 8) return h->lastError = ArchiveNotSupported;
      // The extra field is read (and must be there) but nothing in it is used.
      if (position + 46 + nameLength + extraLength > h->length) return h->lastError = ArchiveDamaged;
      int64_t dataEnd = h->prefix + (int64_t)localHeaderOffset + 30 + nameLength + compressedSize;
      if (dataEnd > h->length || !sizesPlausible(method, compressedSize, uncompressedSize))
        return h->lastError = ArchiveDamaged;
      item->index = (int32_t)index;
      item->compressedSize = compressedSize;
      item->uncompressedSize = uncompressedSize;
      h->hasCurrent = true;
      h->currentIndex = (int32_t)index;
      h->flags = flags;
      h->method = method;
      h->modTime = modTime;
      h->crc = crc;
      h->compressedSize = compressedSize;
      h->uncompressedSize = uncompressedSize;
      h->nameLength = nameLength;
      h->localHeaderOffset = localHeaderOffset;
      return h->lastError = ArchiveOk;
    }
    position += 46 + (int64_t)nameLength + extraLength + commentLength;
  }
  return h->lastError = ArchiveNoSuchItem;
}

// ----------------------------------------------------------------------------
// [SECTION] extraction: stored, deflated and traditionally encrypted items
// ----------------------------------------------------------------------------

static uint32_t crc32Byte(uint32_t crc, unsigned char b) {
  crc ^= b;
  for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  return crc;
}

static void updateKeys(uint32_t keys[3], unsigned char c) {
  keys[0] = crc32Byte(keys[0], c);
  keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
  keys[2] = crc32Byte(keys[2], (unsigned char)(keys[1] >> 24));
}

static unsigned char decryptByte(uint32_t keys[3], unsigned char c) {
  // 32 bits unsigned: promoted to int, the product of two 16-bit values overflows.
  uint32_t temp = (keys[2] & 0xFFFF) | 2;
  unsigned char plain = c ^ (unsigned char)((temp * (temp ^ 1)) >> 8);
  updateKeys(keys, plain);
  return plain;
}

static int prepareItem(ArchiveHandle* h) {
  h->input = (unsigned char*)std::malloc(kInputBufferSize);
  if (!h->input) return ArchiveOutOfMemory;
  if (h->method == 8) {
    std::memset(&h->inflater, 0, sizeof h->inflater);
    if (inflateInit2(&h->inflater, -MAX_WBITS) != Z_OK) return ArchiveOutOfMemory;
    h->inflaterReady = true;
  }
  h->remainingInput = h->compressedSize;
  h->remainingOutput = h->uncompressedSize;
  h->outputCrc = (uint32_t)crc32(0L, Z_NULL, 0);

  unsigned char extraLength[2];
  int64_t localHeader = h->prefix + (int64_t)h->localHeaderOffset;
  if (!readAt(h, localHeader + 28, extraLength, 2)) return ArchiveReadError;
  h->dataPosition = localHeader + 30 + h->nameLength + readLE16(extraLength);

  if (h->flags & 1) {
    // Traditional PKWARE encryption: a 12-byte header whose last byte checks
    // the password against the CRC (or the time when the sizes follow the data).
    h->encrypted = true;
    h->keys[0] = 305419896u;
    h->keys[1] = 591751049u;
    h->keys[2] = 878082192u;
    for (char c : h->password) updateKeys(h->keys, (unsigned char)c);
    unsigned char header[12];
    if (h->remainingInput < 12 || !readAt(h, h->dataPosition, header, 12)) return ArchiveReadError;
    for (int i = 0; i < 12; ++i) header[i] = decryptByte(h->keys, header[i]);
    unsigned char check = (h->flags & 8) ? (unsigned char)(h->modTime >> 8) : (unsigned char)(h->crc >> 24);
    if (header[11] != check) return ArchiveBadPassword;
    h->dataPosition += 12;
    h->remainingInput -= 12;
  }
  h->prepared = true;
  return ArchiveOk;
}

static int refillInput(ArchiveHandle* h) {
  uint32_t count = h->remainingInput < kInputBufferSize ? h->remainingInput : kInputBufferSize;
  if (!readAt(h, h->dataPosition, h->input, count)) return ArchiveReadError;
  if (h->encrypted)
    for (uint32_t i = 0; i < count; ++i) h->input[i] = decryptByte(h->keys, h->input[i]);
  h->dataPosition += count;
  h->remainingInput -= count;
  h->inputAvailable = count;
  h->inputPosition = 0;
  return ArchiveOk;
}

int extractItem(ArchiveHandle* h, void* destination, uint32_t length) {
  if (!h) return ArchiveBadArgument;
  if (!h->hasCurrent) return h->lastError = ArchiveBadArgument;
  if (!destination && length > 0) return h->lastError = ArchiveBadArgument;

  int result = ArchiveOk;
  if (!h->prepared) result = prepareItem(h);

  unsigned char* out = (unsigned char*)destination;
  uint32_t room = length;
  while (result == ArchiveOk && h->remainingOutput > 0 && room > 0 && !h->streamEnded) {
    if (h->inputPosition == h->inputAvailable) {
      if (h->remainingInput == 0) {
        // The data ran out before the size the directory claims.
        result = h->method == 8 ? ArchiveBadDeflateData : ArchiveMoreData;
        break;
      }
      result = refillInput(h);
      if (result != ArchiveOk) break;
    }
    uint32_t want = room < h->remainingOutput ? room : h->remainingOutput;
    if (h->method == 0) {
      uint32_t available = h->inputAvailable - h->inputPosition;
      uint32_t count = want < available ? want : available;
      std::memcpy(out, h->input + h->inputPosition, count);
      h->outputCrc = (uint32_t)crc32(h->outputCrc, out, count);
      h->inputPosition += count;
      out += count;
      room -= count;
      h->remainingOutput -= count;
    } else {
      h->inflater.next_in = h->input + h->inputPosition;
      h->inflater.avail_in = h->inputAvailable - h->inputPosition;
      h->inflater.next_out = out;
      h->inflater.avail_out = want;
      int z = inflate(&h->inflater, Z_NO_FLUSH);
      uint32_t produced = want - h->inflater.avail_out;
      h->outputCrc = (uint32_t)crc32(h->outputCrc, out, produced);
      h->inputPosition = h->inputAvailable - h->inflater.avail_in;
      out += produced;
      room -= produced;
      h->remainingOutput -= produced;
      if (z == Z_STREAM_END) {
        h->streamEnded = true;
      } else if (z != Z_OK && !(z == Z_BUF_ERROR && produced > 0)) {
        result = ArchiveBadDeflateData;
      }
    }
  }

  if (result == ArchiveOk && h->remainingOutput > 0) {
    // The destination is full, or the deflate stream ended early: the item
    // stays prepared so that a further call can continue it.
    return h->lastError = ArchiveMoreData;
  }
  if (result == ArchiveOk && h->outputCrc != h->crc) result = ArchiveDamaged;
  dropCurrentItem(h);
  return h->lastError = result;
}
