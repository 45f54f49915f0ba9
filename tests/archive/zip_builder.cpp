/*
 * Writes ZIP archives into a byte vector with no checks, so tests can put any value in any header
 * field. storedEntry fills in the name, content, CRC-32 and size; deflatedEntry swaps the data for
 * a raw deflate stream and sets method 8. A test may then alter any field before calling buildZip.
 * buildZip writes each local header followed by its data, then the central directory pointing back
 * at those headers, then the end record. It applies the deltas in ZipEntry and ZipLayout only to
 * the offsets and counts it records.
 */
#include "tests/archive/zip_builder.h"

#include <zlib.h>

// Little-endian, the byte order of every ZIP field.
static void put16(Bytes& out, uint32_t v) {
  out.push_back((unsigned char)(v & 0xFF));
  out.push_back((unsigned char)((v >> 8) & 0xFF));
}
static void put32(Bytes& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The fields the local header and the directory record share, from the flags
// to the (empty) extra field's length.
static void putSharedHeaderFields(Bytes& out, const ZipEntry& e) {
  put16(out, e.flags);
  put16(out, e.method);
  put16(out, e.modTime);
  // The modification date is always written as zero; only the time comes from the entry.
  put16(out, 0);
  put32(out, e.crc);
  // The compressed size is taken from data as stored, so replacing or cutting data moves it. crc
  // and uncompressedSize keep whatever the entry holds.
  put32(out, (uint32_t)e.data.size());
  put32(out, e.uncompressedSize);
  put16(out, (uint32_t)e.name.size());
  put16(out, 0);
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

static uint32_t crcOf(const Bytes& content) {
  return (uint32_t)crc32(0, content.data(), (uInt)content.size());
}

ZipEntry storedEntry(const std::string& name, const Bytes& content) {
  ZipEntry entry;
  entry.name = name;
  entry.data = content;
  entry.crc = crcOf(content);
  entry.uncompressedSize = (uint32_t)content.size();
  return entry;
}

Bytes rawDeflate(const Bytes& content) {
  z_stream stream = {};
  // Negative window bits give a raw stream with no zlib header or trailer, the form method 8
  // stores.
  deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound plus a margin leaves enough room for a single Z_FINISH call to complete, and
  // total_out then trims the unused tail.
  Bytes out(deflateBound(&stream, (uLong)content.size()) + 16);
  stream.next_in = (Bytef*)content.data();
  stream.avail_in = (uInt)content.size();
  stream.next_out = out.data();
  stream.avail_out = (uInt)out.size();
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

ZipEntry deflatedEntry(const std::string& name, const Bytes& content) {
  ZipEntry entry = storedEntry(name, content);
  entry.method = 8;
  entry.data = rawDeflate(content);
  return entry;
}

Bytes buildZip(const std::vector<ZipEntry>& entries, const ZipLayout& layout) {
  Bytes archive;
  std::vector<uint32_t> offsets;
  for (const ZipEntry& e : entries) {
    // Offsets are taken before the prefix is added, so they count from the start of the archive
    // proper, not from the start of the file.
    offsets.push_back((uint32_t)archive.size());
    put32(archive, 0x04034B50);
    put16(archive, 20);
    putSharedHeaderFields(archive, e);
    archive.insert(archive.end(), e.name.begin(), e.name.end());
    archive.insert(archive.end(), e.data.begin(), e.data.end());
  }
  uint32_t directoryOffset = (uint32_t)archive.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& e = entries[i];
    put32(archive, 0x02014B50);
    put16(archive, 20);
    put16(archive, 20);
    putSharedHeaderFields(archive, e);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, 0);
    put32(archive, 0);
    // localOffsetDelta skews only the directory's pointer; the local header stays where it was
    // written.
    put32(archive, (uint32_t)(offsets[i] + e.localOffsetDelta));
    archive.insert(archive.end(), e.name.begin(), e.name.end());
  }
  uint32_t directorySize = (uint32_t)archive.size() - directoryOffset;
  put32(archive, 0x06054B50);
  put16(archive, layout.thisDisk);
  put16(archive, layout.directoryDisk);
  // A nonzero recordsOnDiskDelta makes the two entry counts disagree; for example, -1 with two
  // entries writes 1 and then 2.
  put16(archive, (uint32_t)((int)entries.size() + layout.recordsOnDiskDelta));
  put16(archive, (uint32_t)entries.size());
  put32(archive, directorySize);
  put32(archive, (uint32_t)(directoryOffset + layout.directoryOffsetDelta));
  put16(archive, (uint32_t)layout.comment.size());
  archive.insert(archive.end(), layout.comment.begin(), layout.comment.end());
  archive.insert(archive.end(), layout.trailing.begin(), layout.trailing.end());

  Bytes result = layout.prefix;
  result.insert(result.end(), archive.begin(), archive.end());
  return result;
}
