// A ZIP writer for test fixtures, with every field under the test's control,
// so damaged and unusual archives can be built byte by byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

struct ZipEntry {
  std::string name;
  Bytes data;                  // the bytes stored in the archive (already compressed when method is 8)
  uint16_t method = 0;
  uint16_t flags = 0;
  uint32_t crc = 0;
  uint32_t uncompressedSize = 0;
  uint16_t modTime = 0;
  int64_t localOffsetDelta = 0;  // added to the true local header offset in the directory
};

// A stored entry.
ZipEntry storedEntry(const std::string& name, const Bytes& content);
// A deflated entry (raw deflate, as ZIP stores it).
ZipEntry deflatedEntry(const std::string& name, const Bytes& content);
Bytes rawDeflate(const Bytes& content);
Bytes textBytes(const std::string& text);

struct ZipLayout {
  Bytes prefix;         // bytes in front of the archive proper
  Bytes trailing;       // bytes after the end record
  std::string comment;  // the end record's comment
  uint16_t thisDisk = 0;
  uint16_t directoryDisk = 0;
  int recordsOnDiskDelta = 0;  // added to the on-disk record count
  int64_t directoryOffsetDelta = 0;
};

Bytes buildZip(const std::vector<ZipEntry>& entries, const ZipLayout& layout = ZipLayout());
