// The checks that stand between archive bytes and the image decoder. The
// sweeps below feed every truncation and many one-byte changes of good files;
// in the sanitizer build (-DVV_SANITIZE=ON) a read outside the buffer fails here.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "resources/image_check.h"
#include "tests/support/temp_dir.h"
#include "tests/textures/png_encoder.h"
#include "tests/textures/tga_writer.h"
#include "tools/assetgen/meshes/dds_writer.h"

namespace {

// Reads a file kept under tests/textures/fixtures in the source tree; readBinaryFile gives an
// empty vector when the file cannot be opened, which the first test reports as a missing fixture.
Bytes fixture(const std::string& name) { return readBinaryFile(std::string(VV_SOURCE_DIR) + "/tests/textures/fixtures/" + name); }

// A small valid PNG from the test encoder, its pixel buffer 4 * 2 * 4 = 32 bytes all 0x80; the
// table rows that cut or patch it work on a fresh copy, at offsets that assume this layout.
Bytes goodPng() { return encodePng(4, 2, 4, Bytes(4 * 2 * 4, 0x80)); }

// size * size pixels of four bytes, each set to value; the product is taken in size_t, and size 4
// gives 64 bytes.
Bytes solidFace(unsigned size, unsigned char value) { return Bytes((size_t)size * size * 4, value); }

// Six faces of side 4, face i filled with i * 40 (0, 40, ..., 200), written as one DDS cube map
// whose header fields the DDS rows patch.
Bytes goodCube() {
  std::vector<unsigned char> faces[6];
  for (int i = 0; i < 6; ++i) faces[i] = solidFace(4, (unsigned char)(i * 40));
  return writeDdsCubeMap(4, faces);
}

// Writes value low byte first into bytes[at..at+3]: 3 becomes 03 00 00 00. There is no bounds
// check, so at + 4 must not exceed the size.
void putLittle32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (unsigned char)(value >> (8 * i));
}
// The big-endian counterpart, for PNG fields: 0x7FFFFFF0 becomes 7F FF FF F0.
void putBig32(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (unsigned char)(value >> (24 - 8 * i));
}

// Position of the first marker `code` (0xFF code) in a JPEG.
size_t findMarker(const Bytes& jpeg, unsigned char code) {
  // The bound i + 1 < size keeps jpeg[i + 1] inside the buffer; input shorter than two bytes, or
  // without such a pair, gives 0.
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  return 0;
}

// A PNG rebuilt from chunks, with a correct CRC on each.
Bytes pngFromChunks(std::vector<Bytes> chunks) {
  // Starts with the eight-byte PNG signature and appends the chunks as given, in order; nothing is
  // added, so a case can leave out IDAT or IEND on purpose.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Bytes& chunk : chunks) png.insert(png.end(), chunk.begin(), chunk.end());
  return png;
}

// The 13-byte IHDR body: width and height big-endian at 0 and 4, bit depth at 8, colour type at 9,
// and compression, filter and interlace left 0. pngHeader(2, 2, 8, 6) is a 2 x 2 picture of 8-bit
// samples, colour type 6.
Bytes pngHeader(uint32_t width, uint32_t height, unsigned char depth, unsigned char colourType) {
  Bytes header(13, 0);
  putBig32(header, 0, width);
  putBig32(header, 4, height);
  header[8] = depth;
  header[9] = colourType;
  return header;
}

// One row of the table: make builds the bytes afresh on each call, type is what checkImage must
// report through its type pointer, and result is the verdict it must return.
struct CheckCase {
  const char* name;
  std::function<Bytes()> make;
  ImageType type;
  int result;
};

// Grouped by format, then bytes of no known type. Most rows cut a good file short or overwrite a
// header field at a fixed offset; the rows named after DevIL load files kept under fixtures.
// Refused PNG, JPEG and DDS files still report their format, while TGA-like headers with
// impossible values report ImageUnknown.
const CheckCase kCases[] = {
    {"png", goodPng, ImagePng, ImageCheckOk},
    {"png signature only", [] { Bytes b = goodPng(); b.resize(8); return b; }, ImagePng,
     ImageCheckMalformed},
    {"png cut in its data", [] { Bytes b = goodPng(); b.resize(b.size() - 20); return b; }, ImagePng,
     ImageCheckMalformed},
    {"png without end chunk", [] { Bytes b = goodPng(); b.resize(b.size() - 12); return b; }, ImagePng,
     ImageCheckMalformed},
    {"png with a wrong crc", [] { Bytes b = goodPng(); b[40] ^= 0x01; return b; }, ImagePng, ImageCheckMalformed},
    {"png chunk longer than the file", [] { Bytes b = goodPng(); putBig32(b, 33, 0x7FFFFFF0u); return b; }, ImagePng,
     ImageCheckMalformed},
    {"png without image data",
     [] { return pngFromChunks({pngChunk("IHDR", pngHeader(2, 2, 8, 6)), pngChunk("IEND", {})}); }, ImagePng,
     ImageCheckMalformed},
    {"png not starting with its header",
     [] { return pngFromChunks({pngChunk("gAMA", Bytes(4, 1)), pngChunk("IHDR", pngHeader(2, 2, 8, 6))}); },
     ImagePng, ImageCheckMalformed},
    {"png of width 0", [] { return pngFromChunks({pngChunk("IHDR", pngHeader(0, 2, 8, 6))}); }, ImagePng,
     ImageCheckMalformed},
    {"png wider than the limit", [] { return pngFromChunks({pngChunk("IHDR", pngHeader(kMaxPictureSide + 1, 2, 8, 6))}); },
     ImagePng, ImageCheckTooLarge},
    {"png rgb of 4 bits", [] { return pngFromChunks({pngChunk("IHDR", pngHeader(2, 2, 4, 2))}); }, ImagePng,
     ImageCheckMalformed},
    {"png palette picture without palette",
     [] {
       // The chunks run IHDR with colour type 3, IDAT, IEND, with no PLTE among them.
       return pngFromChunks(
           {pngChunk("IHDR", pngHeader(2, 2, 8, 3)), pngChunk("IDAT", Bytes(8, 0)), pngChunk("IEND", {})});
     },
     ImagePng, ImageCheckMalformed},
    {"png that hangs DevIL", [] { return fixture("devil_png_hang.png"); }, ImagePng, ImageCheckMalformed},

    {"jpeg baseline", [] { return fixture("baseline.jpg"); }, ImageJpeg, ImageCheckOk},
    {"jpeg progressive", [] { return fixture("progressive.jpg"); }, ImageJpeg, ImageCheckOk},
    {"jpeg cut before its end", [] { Bytes b = fixture("baseline.jpg"); b.resize(b.size() - 2); return b; }, ImageJpeg,
     ImageCheckMalformed},
    {"jpeg start marker only", [] { return Bytes{0xFF, 0xD8, 0xFF}; }, ImageJpeg, ImageCheckMalformed},
    {"jpeg lossless frame",
     [] { Bytes b = fixture("baseline.jpg"); b[findMarker(b, 0xC0) + 1] = 0xC3; return b; }, ImageJpeg,
     ImageCheckUnsupported},
    {"jpeg of height 0",
     [] { Bytes b = fixture("baseline.jpg"); size_t at = findMarker(b, 0xC0); b[at + 5] = 0; b[at + 6] = 0; return b; },
     ImageJpeg, ImageCheckMalformed},
    {"jpeg wider than the limit",
     [] { Bytes b = fixture("baseline.jpg"); size_t at = findMarker(b, 0xC0); b[at + 7] = 0x7F; return b; }, ImageJpeg,
     ImageCheckTooLarge},
    {"jpeg scan before its frame",
     [] { return Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0xFF, 0xD9}; },
     ImageJpeg, ImageCheckMalformed},
    {"jpeg that hangs DevIL", [] { return fixture("devil_jpeg_hang.jpg"); }, ImageJpeg, ImageCheckMalformed},

    {"dds cube map", goodCube, ImageDds, ImageCheckOk},
    {"dds 2d", [] { return writeDds2D(3, 5, Bytes(3 * 5 * 4, 7)); }, ImageDds, ImageCheckOk},
    {"dds cube of two faces", [] { return writeDdsCubeFaces(4, 0x3, {solidFace(4, 1), solidFace(4, 2)}); }, ImageDds,
     ImageCheckOk},
    {"dds header cut", [] { Bytes b = goodCube(); b.resize(100); return b; }, ImageDds, ImageCheckMalformed},
    {"dds pixels cut", [] { Bytes b = goodCube(); b.pop_back(); return b; }, ImageDds, ImageCheckMalformed},
    {"dds dxt1", [] { Bytes b = goodCube(); putLittle32(b, 80, 0x4); std::memcpy(&b[84], "DXT1", 4); return b; },
     ImageDds, ImageCheckUnsupported},
    {"dds rgba masks", [] { Bytes b = goodCube(); putLittle32(b, 92, 0x000000FF); putLittle32(b, 100, 0x00FF0000); return b; },
     ImageDds, ImageCheckUnsupported},
    {"dds with mip levels", [] { Bytes b = goodCube(); putLittle32(b, 28, 3); return b; }, ImageDds,
     ImageCheckUnsupported},
    {"dds volume", [] { Bytes b = goodCube(); putLittle32(b, 24, 4); return b; }, ImageDds, ImageCheckUnsupported},
    {"dds wider than the limit", [] { Bytes b = writeDds2D(4, 4, Bytes(64, 0)); putLittle32(b, 16, kMaxDdsSide + 1); return b; },
     ImageDds, ImageCheckTooLarge},
    {"dds cube not square", [] { Bytes b = goodCube(); putLittle32(b, 12, 2); return b; }, ImageDds,
     ImageCheckMalformed},
    {"dds pitch not of the width", [] { Bytes b = goodCube(); putLittle32(b, 20, 12); return b; }, ImageDds,
     ImageCheckMalformed},
    {"dds that crashes DevIL (bit count)", [] { return fixture("devil_crash_DecompressARGB_1.dds"); }, ImageDds,
     ImageCheckUnsupported},
    {"dds that crashes DevIL (masks)", [] { return fixture("devil_crash_DecompressARGB_2.dds"); }, ImageDds,
     ImageCheckUnsupported},
    {"dds that allocates gigabytes in DevIL", [] { return fixture("devil_dds_huge_height_alloc.dds"); }, ImageDds,
     ImageCheckUnsupported},

    {"dds compressed", [] { Bytes b = writeDds2D(4, 4, Bytes(64, 0)); putLittle32(b, 80, 0x4); putLittle32(b, 84, 0x35545844); return b; },
     ImageDds, ImageCheckUnsupported},

    {"tga", [] { return writeTga(TgaVariant{2, 24, 0, false}, 5, 3); }, ImageTga, ImageCheckOk},
    {"tga run-length", [] { return writeTga(TgaVariant{10, 32, 0, true}, 5, 3); }, ImageTga, ImageCheckOk},
    {"tga mapped", [] { return writeTga(TgaVariant{1, 8, 24, false}, 5, 3); }, ImageTga, ImageCheckOk},
    {"tga grey", [] { return writeTga(TgaVariant{3, 8, 0, false}, 5, 3); }, ImageTga, ImageCheckOk},
    {"tga pixels cut short", [] { Bytes b = writeTga(TgaVariant{2, 24, 0, false}, 5, 3); b.pop_back(); return b; },
     ImageTga, ImageCheckMalformed},
    {"tga run-length data far too short", [] { Bytes b = writeTga(TgaVariant{10, 24, 0, false}, 5, 3); b[13] = 0x10; return b; },
     ImageTga, ImageCheckMalformed},
    {"tga colour map of more than 256 entries", [] { Bytes b = writeTga(TgaVariant{1, 8, 24, false}, 5, 3); b[5] = 0xFF; b[6] = 0x0F; return b; },
     ImageTga, ImageCheckUnsupported},
    {"tga colour map past the end", [] { Bytes b = writeTga(TgaVariant{1, 8, 24, false}, 5, 3); b.resize(18 + 3 + 100); return b; },
     ImageTga, ImageCheckMalformed},
    {"tga wider than the limit", [] { Bytes b = writeTga(TgaVariant{2, 24, 0, false}, 5, 3); b[12] = 0x01; b[13] = 0x20; return b; },
     ImageTga, ImageCheckTooLarge},
    {"tga rows right to left", [] { Bytes b = writeTga(TgaVariant{2, 24, 0, false}, 5, 3); b[17] |= 0x10; return b; },
     ImageTga, ImageCheckUnsupported},
    {"tga grey of 16 bits", [] { Bytes b = writeTga(TgaVariant{3, 8, 0, false}, 5, 3); b[16] = 16; return b; },
     ImageTga, ImageCheckUnsupported},
    // Header values a TGA cannot have: such bytes are of no known type.
    {"tga-like header of type 1 without a colour map", [] { Bytes b = writeTga(TgaVariant{2, 24, 0, false}, 5, 3); b[2] = 1; return b; },
     ImageUnknown, ImageCheckUnknownType},
    {"tga-like header of 12 bits a pixel", [] { Bytes b = writeTga(TgaVariant{2, 24, 0, false}, 5, 3); b[16] = 12; return b; },
     ImageUnknown, ImageCheckUnknownType},
    {"tga-like header of no width", [] { Bytes b = writeTga(TgaVariant{2, 24, 0, false}, 5, 3); b[12] = 0; return b; },
     ImageUnknown, ImageCheckUnknownType},

    {"bytes DevIL takes for a huge tga", [] { return fixture("devil_unknown_type_tga_1.5GB_alloc.bin"); }, ImageUnknown,
     ImageCheckUnknownType},
    {"text", [] { Bytes b; for (char c : std::string("hello, not a picture\n")) b.push_back((unsigned char)c); return b; },
     ImageUnknown, ImageCheckUnknownType},
    {"nothing", [] { return Bytes(); }, ImageUnknown, ImageCheckUnknownType},
};

// Picks table rows by exact name. The result follows the table's order, not the order of names,
// and a name matching no row is dropped without notice, so a misspelt name shrinks a sweep rather
// than failing it. The pointers stay valid because kCases is a static array.
std::vector<const CheckCase*> casesNamed(std::initializer_list<const char*> names) {
  std::vector<const CheckCase*> found;
  for (const CheckCase& c : kCases)
    for (const char* name : names)
      if (std::string(name) == c.name) found.push_back(&c);
  return found;
}

}  // namespace

// Runs each row through checkImage once and compares the reported type and the verdict; for any
// refusal the reason must be non-null and non-empty.
TEST(ImageCheck, EachCaseGetsItsTypeAndVerdict) {
  for (const CheckCase& c : kCases) {
    Bytes bytes = c.make();
    // An empty result is expected only from the row named nothing; for any other row it means
    // fixture() could not read its file, and the assertion stops before that row's verdict is
    // misread.
    ASSERT_FALSE(bytes.empty() && std::string(c.name) != "nothing") << c.name << ": fixture missing";
    // Set before the call, so a checker that never writes the type is seen as reporting
    // ImageUnknown.
    ImageType type = ImageUnknown;
    const char* reason = nullptr;
    int result = checkImage(bytes.data(), bytes.size(), &type, &reason);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(result, c.result) << c.name << ": " << (reason ? reason : "");
    if (result != ImageCheckOk) {
      EXPECT_TRUE(reason && *reason) << c.name << " gives no reason";
    }
  }
}

// Every shortened copy of a good file is refused, none is read past its end,
// and a file is accepted only once its last structure is complete.
TEST(ImageCheck, EveryTruncationIsRefusedWithinTheBuffer) {
  // Only rows the first test requires to be accepted are swept; lengths run from 0 to size - 1, so
  // every proper prefix, the empty one included, must be refused.
  for (const CheckCase* good : casesNamed({"png", "jpeg baseline", "jpeg progressive", "dds cube map", "dds 2d", "tga", "tga mapped"})) {
    const CheckCase& c = *good;
    Bytes bytes = c.make();
    for (size_t length = 0; length < bytes.size(); ++length) {
      Bytes cut(bytes.begin(), bytes.begin() + length);  // its own allocation, so the sanitizer sees its end
      // Null type and reason pointers, so the checker must treat both out-parameters as optional.
      EXPECT_NE(checkImage(cut.data(), cut.size(), nullptr, nullptr), ImageCheckOk) << c.name << " cut to " << length;
    }
  }
}

// One-byte changes anywhere in good files: any verdict is fine, a read
// outside the buffer or undefined arithmetic is not.
TEST(ImageCheck, OneByteChangesStayWithinTheBuffer) {
  // Tallies the verdicts over every byte position of five good files, six values each.
  int accepted = 0, refused = 0;
  for (const CheckCase* good : casesNamed({"png", "jpeg baseline", "jpeg progressive", "dds cube map", "tga run-length"})) {
    Bytes bytes = good->make();
    for (size_t at = 0; at < bytes.size(); ++at) {
      // Five fixed values plus the original with bit 6 flipped; the last always differs from the
      // original byte, while a fixed value equal to it leaves the copy identical to the good file.
      const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, (unsigned char)(bytes[at] ^ 0x40)};
      for (unsigned char value : values) {
        Bytes changed = bytes;
        changed[at] = value;
        int result = checkImage(changed.data(), changed.size(), nullptr, nullptr);
        // Any return value outside ImageCheckOk..ImageCheckTooLarge fails at once, and ASSERT ends
        // the test at the first such value instead of repeating it for every later byte.
        ASSERT_GE(result, ImageCheckOk);
        ASSERT_LE(result, ImageCheckTooLarge);
        (result == ImageCheckOk ? accepted : refused)++;
      }
    }
  }
  // Both tallies must be non-zero: a checker that refused every change, or accepted every change,
  // fails one of them.
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);  // pixel bytes may change freely
}
