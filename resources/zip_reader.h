// The archive reader: a small ZIP reader of our own (PKWARE APPNOTE structure,
// RFC 1951 deflate through zlib's raw inflate).
//
// One archive handle keeps a current item; findItem makes an item current and
// extractItem decompresses it into the caller's buffer, in one call or, when the
// buffer is short (code 5), in several. Every offset read from the file is
// checked against the file before it is used: a damaged archive ends in a
// result code, never in a read outside the file or the caller's buffer. An
// extracted item whose bytes do not match the CRC-32 of its directory record
// is damaged too (code 6), however cleanly it decompressed.
#pragma once
#include <cstdint>

enum ArchiveResult {
  ArchiveOk = 0,
  ArchiveCannotOpen = 1,
  ArchiveOutOfMemory = 2,
  ArchiveNoSuchItem = 4,
  ArchiveMoreData = 5,
  ArchiveDamaged = 6,
  ArchiveReadError = 7,
  ArchiveNotSupported = 8,
  ArchiveBadArgument = 9,
  ArchiveNoStartPosition = 16,
  ArchiveBadDeflateData = 18,
  ArchiveBadPassword = 19,
};

// Text for a result code, for logs and tests.
const char* archiveResultText(int code);

struct ArchiveItem {
  int32_t index = 0;              // position in the central directory, from 0
  uint32_t compressedSize = 0;    // bytes stored in the archive
  uint32_t uncompressedSize = 0;  // bytes after decompression
  char name[260] = {};            // on input the name to look up (at most 255 characters)
};

struct ArchiveHandle;

int openArchive(const char* fileName, const char* password, ArchiveHandle** handle);
int findItem(ArchiveHandle* handle, ArchiveItem* item, bool caseInsensitive);
int extractItem(ArchiveHandle* handle, void* destination, uint32_t length);
int closeArchive(ArchiveHandle* handle);
