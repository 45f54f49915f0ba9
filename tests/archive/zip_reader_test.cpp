// The archive reader against archives built byte by byte: lookups, the end
// record search, stored and deflated data, and every kind of damage we know
// of ending in its result code.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "resources/zip_reader.h"
#include "tests/archive/zip_builder.h"
#include "tests/support/temp_dir.h"

namespace {

// A linear congruential generator, so the same count and seed always give the same bytes. Tests
// therefore rebuild the expected content rather than keep a copy; for example, patternBytes(5000,
// 2) appears both in the archive and in the comparison.
Bytes patternBytes(size_t count, unsigned seed) {
  Bytes bytes(count);
  unsigned state = seed;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    // Compressible but not trivial: words from a small alphabet.
    bytes[i] = (unsigned char)("abcdefgh \n"[(state >> 16) % 10]);
  }
  return bytes;
}

// Owns a temporary folder holding test.zip and the handle opened on it. openResult keeps
// openArchive's code, and the destructor closes the handle only if opening produced one.
struct OpenedArchive {
  TempDir dir;
  ArchiveHandle* handle = nullptr;
  int openResult = -1;
  explicit OpenedArchive(const Bytes& zip, const char* password = nullptr) {
    std::string path = dir.file("test.zip");
    writeBinaryFile(path, zip);
    openResult = openArchive(path.c_str(), password, &handle);
  }
  ~OpenedArchive() {
    if (handle) closeArchive(handle);
  }
  int find(const std::string& name, ArchiveItem* item, bool caseInsensitive = true) {
    // The field is zeroed first and at most its size less one bytes are copied, so the name is
    // always terminated.
    std::memset(item->name, 0, sizeof item->name);
    std::strncpy(item->name, name.c_str(), sizeof item->name - 1);
    return findItem(handle, item, caseInsensitive);
  }
  // Finds and extracts the whole item; returns the extraction code.
  int extract(const std::string& name, Bytes* out) {
    ArchiveItem item;
    int found = find(name, &item);
    // A failed lookup's code is passed through unchanged, so callers see ArchiveNoSuchItem,
    // ArchiveNotSupported and similar codes without any extraction taking place.
    if (found != ArchiveOk) return found;
    // The buffer is sized from the directory's uncompressedSize, and extractItem is asked for
    // exactly that many bytes in one call.
    out->assign(item.uncompressedSize, 0);
    return extractItem(handle, out->data(), item.uncompressedSize);
  }
};

// Pads "dir/" with 'x' up to exactly length characters, giving names just inside and just past the
// lookup's limit (255 and 256).
std::string nameOfLength(size_t length) {
  std::string name = "dir/";
  while (name.size() < length) name += 'x';
  return name;
}

}  // namespace

TEST(ArchiveLookup, NamesAreFoundAsTheLoaderAsksForThem) {
  Bytes upper = textBytes("first");
  Bytes lower = textBytes("second");
  // Two names that differ only in letter case, a directory entry, an empty file, and names on
  // either side of the length limit. Each entry's position in this vector is the index a lookup
  // must report.
  std::vector<ZipEntry> entries = {
      storedEntry("textures/font.png", textBytes("font")),
      storedEntry("Readme.txt", upper),
      storedEntry("README.TXT", lower),
      storedEntry("objects/", Bytes()),
      storedEntry("empty.bin", Bytes()),
      storedEntry(nameOfLength(255), textBytes("long")),
      storedEntry(nameOfLength(256), textBytes("too long")),
  };
  OpenedArchive archive(buildZip(entries));
  ASSERT_EQ(archive.openResult, ArchiveOk);

  // index is the item index the lookup must report, or -1 where the lookup must fail.
  struct Case {
    std::string query;
    int result;
    int index;
  } cases[] = {
      {"TEXTURES\\Font.PNG", ArchiveOk, 0},   // capitals and a backslash
      {"textures/font.png", ArchiveOk, 0},
      {"font.png", ArchiveNoSuchItem, -1},    // the directory part must match
      {"textures", ArchiveNoSuchItem, -1},
      {"readme.txt", ArchiveOk, 1},           // the first of two names differing in case
      {"README.TXT", ArchiveOk, 1},
      {"objects/", ArchiveOk, 3},
      {"empty.bin", ArchiveOk, 4},
      {nameOfLength(255), ArchiveOk, 5},
      {nameOfLength(256), ArchiveBadArgument, -1},
      {"", ArchiveNoSuchItem, -1},
  };
  for (const Case& c : cases) {
    ArchiveItem item;
    EXPECT_EQ(archive.find(c.query, &item), c.result) << c.query;
    // index is checked only on success, since a failed lookup promises nothing about item.
    if (c.result == ArchiveOk) {
      EXPECT_EQ(item.index, c.index) << c.query;
    }
  }

  ArchiveItem item;
  // With case-insensitive matching off, "readme.txt" matches neither spelling, and "README.TXT"
  // finds index 2 instead of the earlier "Readme.txt" at 1.
  EXPECT_EQ(archive.find("readme.txt", &item, false), ArchiveNoSuchItem);
  EXPECT_EQ(archive.find("README.TXT", &item, false), ArchiveOk);
  EXPECT_EQ(item.index, 2);
  EXPECT_EQ(archive.find("empty.bin", &item), ArchiveOk);
  EXPECT_EQ(item.uncompressedSize, 0u);
}

// Each layout changes one part of the end record or its surroundings while the entries stay the
// same. Every successful open then extracts b.txt, whose data can be reached only if the reader
// accounted for the prefix and the directory position.
TEST(ArchiveOpen, EndRecordSearchAndPrefix) {
  std::vector<ZipEntry> entries = {storedEntry("a.txt", textBytes("alpha")), deflatedEntry("b.txt", patternBytes(5000, 2))};
  struct Case {
    const char* what;
    ZipLayout layout;
    int result;
  };
  ZipLayout prefixed;
  prefixed.prefix = patternBytes(3000, 7);
  ZipLayout commented;
  // The 22-byte end record plus this 60000-byte comment puts the record's start 60022 bytes from
  // the end of the file. That is inside the search, whereas farGarbage's 70000 trailing bytes put
  // it outside.
  commented.comment = std::string(60000, 'c');
  ZipLayout farGarbage;
  farGarbage.trailing = Bytes(70000, 0);
  ZipLayout nearGarbage;
  nearGarbage.trailing = Bytes(1500, 0);
  ZipLayout multiDisk;
  multiDisk.thisDisk = 1;
  multiDisk.directoryDisk = 1;
  ZipLayout countsDiffer;
  countsDiffer.recordsOnDiskDelta = -1;
  ZipLayout directoryPastRecord;
  // The recorded directory start moves 100 bytes later, but the directory is only 102 bytes long
  // (two 46-byte records with 5-byte names). Start plus size therefore runs into the end record,
  // which must give ArchiveDamaged.
  directoryPastRecord.directoryOffsetDelta = 100;
  Case cases[] = {
      {"plain", ZipLayout(), ArchiveOk},
      {"prefix bytes", prefixed, ArchiveOk},
      {"long comment", commented, ArchiveOk},
      {"garbage within the search", nearGarbage, ArchiveOk},
      {"end record beyond 65535 bytes from the end", farGarbage, ArchiveDamaged},
      {"multi-volume", multiDisk, ArchiveNotSupported},
      {"record counts differ", countsDiffer, ArchiveNotSupported},
      {"directory overlaps the end record", directoryPastRecord, ArchiveDamaged},
  };
  for (const Case& c : cases) {
    OpenedArchive archive(buildZip(entries, c.layout));
    EXPECT_EQ(archive.openResult, c.result) << c.what;
    if (c.result != ArchiveOk) continue;
    Bytes out;
    EXPECT_EQ(archive.extract("b.txt", &out), ArchiveOk) << c.what;
    EXPECT_EQ(out, patternBytes(5000, 2)) << c.what;
  }
}

TEST(ArchiveOpen, NotAZipFile) {
  TempDir dir;
  ArchiveHandle* handle = nullptr;
  // A path that does not exist gives ArchiveCannotOpen, distinct from the ArchiveDamaged of an
  // existing file with no usable end record.
  EXPECT_EQ(openArchive(dir.file("missing.zip").c_str(), nullptr, &handle), ArchiveCannotOpen);
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty file", Bytes()},
      {"text", textBytes("this is not an archive at all, just some words in a file")},
      {"only the signature", Bytes{0x50, 0x4B, 0x05, 0x06}},
  };
  // Every case rewrites the same bad.zip, and after each failed open the handle must be left null.
  for (const Case& c : cases) {
    writeBinaryFile(dir.file("bad.zip"), c.bytes);
    EXPECT_EQ(openArchive(dir.file("bad.zip").c_str(), nullptr, &handle), ArchiveDamaged) << c.what;
    EXPECT_EQ(handle, nullptr);
  }
}

TEST(ArchiveExtract, StoredAndDeflatedComeBackByteForByte) {
  Bytes big = patternBytes(200000, 3);  // several 16 KiB input blocks
  Bytes binary(70000);
  // The index is multiplied by a constant and shifted; any fixed rule would do, since this item is
  // stored and compared byte for byte.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = (unsigned char)(i * 2654435761u >> 13);
  OpenedArchive archive(buildZip({storedEntry("stored.bin", binary), deflatedEntry("deflated.txt", big),
                                  deflatedEntry("empty.txt", Bytes())}));
  ASSERT_EQ(archive.openResult, ArchiveOk);
  Bytes out;
  EXPECT_EQ(archive.extract("stored.bin", &out), ArchiveOk);
  EXPECT_EQ(out, binary);
  EXPECT_EQ(archive.extract("deflated.txt", &out), ArchiveOk);
  EXPECT_EQ(out, big);
  // An empty deflated item still ends in ArchiveOk and yields no bytes.
  EXPECT_EQ(archive.extract("empty.txt", &out), ArchiveOk);
  EXPECT_TRUE(out.empty());
}

TEST(ArchiveExtract, AShortDestinationContinuesOnTheNextCall) {
  Bytes big = patternBytes(50000, 4);
  OpenedArchive archive(buildZip({deflatedEntry("big.txt", big)}));
  ArchiveItem item;
  ASSERT_EQ(archive.find("big.txt", &item), ArchiveOk);
  Bytes out(big.size());
  // The handle remembers the current item's position. The first 20000 bytes give ArchiveMoreData,
  // and the next call carries on from there; 20000 + 30000 is the item's 50000 bytes, so it ends
  // in ArchiveOk.
  EXPECT_EQ(extractItem(archive.handle, out.data(), 20000), ArchiveMoreData);
  EXPECT_EQ(extractItem(archive.handle, out.data() + 20000, 30000), ArchiveOk);
  EXPECT_EQ(out, big);
  // The item is finished: no current item any more.
  EXPECT_EQ(extractItem(archive.handle, out.data(), 10), ArchiveBadArgument);
}

TEST(ArchiveExtract, DamageInTheLastPartOfASplitExtractionIsFoundAtTheEnd) {
  Bytes content = patternBytes(50000, 7);
  ZipEntry entry = storedEntry("split.bin", content);
  // Byte 45000 falls in the second call's range (20000 to 50000). The first call therefore still
  // returns ArchiveMoreData, and the mismatch only shows when the item ends.
  entry.data[45000] ^= 0x01;
  OpenedArchive archive(buildZip({entry}));
  ArchiveItem item;
  ASSERT_EQ(archive.find("split.bin", &item), ArchiveOk);
  Bytes out(content.size());
  EXPECT_EQ(extractItem(archive.handle, out.data(), 20000), ArchiveMoreData);
  EXPECT_EQ(extractItem(archive.handle, out.data() + 20000, 30000), ArchiveDamaged);
  // The damaged item is finished too, and the archive reads on.
  EXPECT_EQ(extractItem(archive.handle, out.data(), 10), ArchiveBadArgument);
}

// Each case damages one field of a single item named "x". findResult is what the lookup must
// return; extractResult is checked only when the lookup succeeds, and -1 marks it unused.
TEST(ArchiveExtract, DamageEndsInItsResultCode) {
  Bytes content = patternBytes(40000, 5);
  struct Case {
    const char* what;
    ZipEntry entry;
    int findResult;
    int extractResult;
  };
  ZipEntry reservedBlock = deflatedEntry("x", content);
  reservedBlock.data[0] = 0x07;  // final block of the reserved type 11
  ZipEntry truncatedStream = deflatedEntry("x", content);
  // Keeping only the first half of the stream means inflation runs out of input before the
  // stream's end.
  truncatedStream.data.resize(truncatedStream.data.size() / 2);
  ZipEntry shortStream = deflatedEntry("x", content);
  shortStream.uncompressedSize += 100;  // the stream ends before the claimed size
  ZipEntry bzip2 = storedEntry("x", content);
  // A method the reader does not handle is refused at lookup with ArchiveNotSupported.
  bzip2.method = 12;
  ZipEntry pastEnd = storedEntry("x", content);
  // Moves the directory's local header offset 1000000 bytes on, well past the end of a file of
  // about 40 KB.
  pastEnd.localOffsetDelta = 1000000;
  ZipEntry lyingStoredSize = storedEntry("x", content);
  // For a stored item, the data's 40000 bytes and the claimed uncompressed size must agree;
  // 0xFFFFFFF0 does not, so the lookup refuses it.
  lyingStoredSize.uncompressedSize = 0xFFFFFFF0u;
  ZipEntry impossibleRatio = deflatedEntry("x", Bytes(10, 'a'));
  // Ten bytes deflate to a stream of only a few bytes, yet the entry claims 2147483647 bytes once
  // inflated; the lookup must call this damage.
  impossibleRatio.uncompressedSize = 0x7FFFFFFFu;
  ZipEntry flippedStored = storedEntry("x", content);
  flippedStored.data[20000] ^= 0x10;  // damage a loader would take for data
  ZipEntry wrongCrc = deflatedEntry("x", content);
  wrongCrc.crc ^= 0x80000000u;  // inflates cleanly into bytes that are not the item
  // An unaltered control case, run through the same loop, which must come back with ArchiveOk.
  ZipEntry alteredButValid = deflatedEntry("x", content);
  Case cases[] = {
      {"reserved block type", reservedBlock, ArchiveOk, ArchiveBadDeflateData},
      {"deflate stream cut in half", truncatedStream, ArchiveOk, ArchiveBadDeflateData},
      {"stream shorter than the directory claims", shortStream, ArchiveOk, ArchiveMoreData},
      {"unsupported method", bzip2, ArchiveNotSupported, -1},
      {"local header past the end", pastEnd, ArchiveDamaged, -1},
      {"stored sizes that differ", lyingStoredSize, ArchiveDamaged, -1},
      {"impossible deflate ratio", impossibleRatio, ArchiveDamaged, -1},
      {"a flipped byte in a stored item", flippedStored, ArchiveOk, ArchiveDamaged},
      {"deflated bytes that do not match their CRC-32", wrongCrc, ArchiveOk, ArchiveDamaged},
      {"untouched", alteredButValid, ArchiveOk, ArchiveOk},
  };
  for (const Case& c : cases) {
    OpenedArchive archive(buildZip({c.entry}));
    ASSERT_EQ(archive.openResult, ArchiveOk) << c.what;
    ArchiveItem item;
    EXPECT_EQ(archive.find("x", &item), c.findResult) << c.what;
    if (c.findResult != ArchiveOk) continue;
    // The buffer follows the size the lookup reports. For shortStream that is 40100 bytes, but the
    // stream ends after 40000, hence ArchiveMoreData.
    Bytes out(item.uncompressedSize);
    EXPECT_EQ(extractItem(archive.handle, out.data(), item.uncompressedSize), c.extractResult) << c.what;
  }
}

TEST(ArchiveExtract, ALocalExtraFieldRunningPastTheFileIsAReadError) {
  Bytes zip = buildZip({storedEntry("a.bin", patternBytes(3000, 6))});
  // buildZip puts this sole item's local header at offset 0. The signature, version, flags,
  // method, time, date, CRC and the two sizes fill bytes 0 to 25, the name length fills 26 and 27,
  // and the extra length fills 28 and 29. A value of 65535 there puts the data start beyond the
  // file's end.
  zip[28] = 0xFF;  // the local header's extra length: the data would start past the end
  zip[29] = 0xFF;
  OpenedArchive archive(zip);
  Bytes out;
  // The expected ArchiveReadError comes from the combined find and extract that the helper runs.
  EXPECT_EQ(archive.extract("a.bin", &out), ArchiveReadError);
}

namespace {

// Traditional PKWARE encryption, written independently of the reader so the
// round trip checks the reader's decryption.
struct ZipCrypto {
  // Fixed starting keys; update runs over each password byte before the header is encrypted.
  uint32_t keys[3] = {305419896u, 591751049u, 878082192u};
  // The APPNOTE's CRC step has no pre- and post-inversion; zlib's has both.
  static uint32_t crcByte(uint32_t crc, unsigned char b) {
    return (uint32_t)(~crc32((uLong)(~crc & 0xFFFFFFFFu), &b, 1)) & 0xFFFFFFFFu;
  }
  void update(unsigned char c) {
    keys[0] = crcByte(keys[0], c);
    // Unsigned arithmetic, so the multiply and add wrap modulo 2^32 the same way on every
    // platform.
    keys[1] = (keys[1] + (keys[0] & 0xFF)) * 134775813u + 1;
    keys[2] = crcByte(keys[2], (unsigned char)(keys[1] >> 24));
  }
  unsigned char streamByte() const {
    uint32_t t = (keys[2] & 0xFFFF) | 2;  // 32 bits: the product exceeds an int
    return (unsigned char)((t * (t ^ 1)) >> 8);
  }
  unsigned char encrypt(unsigned char plain) {
    // The keystream byte is taken before update, and update takes the plain byte. A decrypter must
    // therefore also update with the byte it recovers.
    unsigned char c = plain ^ streamByte();
    update(plain);
    return c;
  }
};

ZipEntry encryptedEntry(const std::string& name, const Bytes& content, const std::string& password) {
  ZipEntry entry = storedEntry(name, content);
  entry.flags = 1;
  ZipCrypto crypto;
  for (char c : password) crypto.update((unsigned char)c);
  // The 12-byte encryption header is filler with the CRC's high byte last, which gives a reader a
  // byte to check a password against.
  Bytes header(12, 0x5A);
  header[11] = (unsigned char)(entry.crc >> 24);
  Bytes data;
  // The header and content are encrypted with one continuing key state. The data thus holds 12 +
  // content.size() bytes, which buildZip writes as the compressed size, while crc and
  // uncompressedSize describe the plain content.
  for (unsigned char b : header) data.push_back(crypto.encrypt(b));
  for (unsigned char b : content) data.push_back(crypto.encrypt(b));
  entry.data = data;
  return entry;
}

}  // namespace

TEST(ArchiveExtract, EncryptedItems) {
  Bytes content = textBytes("a secret the show must never need");
  Bytes zip = buildZip({encryptedEntry("secret.txt", content, "verivurid")});
  {
    OpenedArchive archive(zip);  // the Loader gives no password
    Bytes out;
    // Without a password, the encrypted item is refused with ArchiveBadPassword rather than
    // returned as scrambled bytes.
    EXPECT_EQ(archive.extract("secret.txt", &out), ArchiveBadPassword);
  }
  {
    OpenedArchive archive(zip, "verivurid");
    Bytes out;
    EXPECT_EQ(archive.extract("secret.txt", &out), ArchiveOk);
    EXPECT_EQ(out, content);
  }
}

// Long items under many passwords: the keystream takes every kind of value,
// the large ones included, whose product overflowed an int (a fuzz finding).
TEST(ArchiveExtract, EncryptedItemsDecryptWholeUnderManyPasswords) {
  Bytes content = patternBytes(600, 7);
  // n * 7919 for n from 0 to 15 gives sixteen passwords, "pass0" up to "pass118785", and so
  // sixteen key states, each run over 600 bytes.
  for (int n = 0; n < 16; ++n) {
    std::string password = "pass" + std::to_string(n * 7919);
    OpenedArchive archive(buildZip({encryptedEntry("secret.bin", content, password)}), password.c_str());
    Bytes out;
    EXPECT_EQ(archive.extract("secret.bin", &out), ArchiveOk) << password;
    EXPECT_EQ(out, content) << password;
  }
}

// Archives the fuzzer found harmful, replayed as the fuzz target drives the
// reader: each ends in a result code. (Run under the sanitizers to see the
// faults they once caused.)
TEST(ArchiveFuzzFindings, EndInAResultCode) {
  // Each finding names a fixture file, the item to extract, and the password handed to
  // openArchive.
  const struct {
    const char* file;
    std::string name;  // the item the finding extracts
    const char* password;
  } findings[] = {
      // An encrypted item whose keystream product overflowed an int.
      {"decrypt-keystream-overflow.zip", std::string(), nullptr},
  };
  for (const auto& f : findings) {
    SCOPED_TRACE(f.file);
    Bytes zip = readBinaryFile(std::string(VV_SOURCE_DIR) + "/tests/archive/fixtures/" + f.file);
    ASSERT_FALSE(zip.empty());
    OpenedArchive archive(zip, f.password);
    ASSERT_EQ(archive.openResult, ArchiveOk);
    Bytes out;
    int result = archive.extract(f.name, &out);
    // Any code except ArchiveOk passes; the test asks only that the reader ends in a result code.
    EXPECT_NE(result, ArchiveOk) << "a damaged item came back whole";
  }
}

TEST(ArchiveHandleUse, BadArguments) {
  // A null handle is refused with ArchiveBadArgument.
  EXPECT_EQ(closeArchive(nullptr), ArchiveBadArgument);
  OpenedArchive archive(buildZip({storedEntry("a", textBytes("a"))}));
  char buffer[4];
  // Right after opening, no item has been found, so there is no current item to extract from.
  EXPECT_EQ(extractItem(archive.handle, buffer, sizeof buffer), ArchiveBadArgument);  // no current item
}
