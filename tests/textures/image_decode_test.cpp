// The picture decoders on their own: the codes of files that pass the checks
// but cannot be decoded, both TGA row orders, and sweeps of damaged files
// through checks and decoders together, as the loader runs them (in the
// sanitizer build a read outside a buffer fails the sweep).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resources/image_check.h"
#include "resources/image_decode.h"
#include "tests/textures/png_encoder.h"
#include "tests/textures/resource_test_support.h"
#include "tests/textures/tga_writer.h"
#include "tools/assetgen/meshes/dds_writer.h"

namespace {

// Checks, then decodes what the checks pass. The check's verdict, or the
// decoder's code added to 100 so the two cannot be mixed up.
int checkAndDecode(const Bytes& file, DecodedImage* image) {
  ImageType type = ImageUnknown;
  int check = checkImage(file.data(), file.size(), &type, nullptr);
  if (check != ImageCheckOk) return check;
  int code = decodeImage(file.data(), file.size(), type, image);
  return code == 0 ? 0 : 100 + code;
}

Bytes pngOf(std::initializer_list<Bytes> chunks) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Bytes& chunk : chunks) png.insert(png.end(), chunk.begin(), chunk.end());
  return png;
}

const TgaVariant kRunLengthTga = {10, 24, 0, false};
const TgaVariant kMappedTga = {1, 8, 24, true};

}  // namespace

TEST(ImageDecode, FilesThatPassTheChecksButCannotBeDecodedGiveTheirCode) {
  struct Case {
    const char* name;
    std::function<Bytes()> make;
    int code;
  };
  const Case cases[] = {
      {"png whose image data is not deflate data",
       [] {
         return pngOf({pngChunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 6, 0, 0, 0}),
                       pngChunk("IDAT", Bytes(20, 0xEE)), pngChunk("IEND", {})});
       },
       kImagePngLibraryError},
      {"png whose image data ends early",
       [] {
         Bytes full = encodePng(8, 8, 4, Bytes(8 * 8 * 4, 0x31));
         // Keep the signature and header, then a short but well-formed IDAT.
         Bytes header(full.begin() + 8, full.begin() + 8 + 25);
         return pngOf({header, pngChunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00}), pngChunk("IEND", {})});
       },
       kImagePngLibraryError},
      {"run-length tga whose last packets are missing",
       [] {
         Bytes tga = writeTga(kRunLengthTga, 13, 7);
         tga.resize(tga.size() - 8);
         return tga;
       },
       kImageIllegalFileValue},
      {"mapped tga with an index past its map",
       [] {
         Bytes tga = writeTga(kMappedTga, 13, 7);
         tga.back() = 250;  // the map has 200 entries
         return tga;
       },
       kImageIllegalFileValue},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    EXPECT_EQ(checkAndDecode(c.make(), &image), 100 + c.code) << c.name;
    EXPECT_FALSE(image.bgra) << c.name << " leaves no pictures behind";
  }
}

// The same picture stored bottom row first and top row first decodes to the
// same bytes: the reader puts the top row first either way.
TEST(ImageDecode, TgaRowOrderIsUndoneBothWays) {
  for (TgaVariant variant : {TgaVariant{2, 32, 0, false}, TgaVariant{10, 24, 0, false}, TgaVariant{9, 8, 16, false}}) {
    DecodedImage bottomFirst, topFirst;
    ASSERT_EQ(checkAndDecode(writeTga(variant, 9, 5), &bottomFirst), 0) << variant.imageType;
    variant.topFirst = true;
    ASSERT_EQ(checkAndDecode(writeTga(variant, 9, 5), &topFirst), 0) << variant.imageType;
    ASSERT_EQ(bottomFirst.pictureBytes(), topFirst.pictureBytes());
    EXPECT_EQ(Bytes(bottomFirst.picture(0), bottomFirst.picture(0) + bottomFirst.pictureBytes()),
              Bytes(topFirst.picture(0), topFirst.picture(0) + topFirst.pictureBytes()))
        << "image type " << variant.imageType;
  }
}

// Every shortened copy and many one-byte changes of good files of each
// format go through the checks and the decoders. Any verdict is fine; a read
// outside the buffer, a crash or a success without pictures is not.
TEST(ImageDecode, DamagedFilesStayWithinTheirBuffers) {
  std::vector<unsigned char> faces[6];
  for (int i = 0; i < 6; ++i) faces[i] = Bytes(2 * 2 * 4, (unsigned char)(i * 40));
  const struct {
    const char* name;
    Bytes file;
  } goods[] = {
      {"png", encodePng(3, 2, 3, Bytes(3 * 2 * 3, 0x55))},
      {"jpeg", fixtureFile("progressive.jpg")},
      {"dds", writeDdsCubeMap(2, faces)},
      {"tga", writeTga(TgaVariant{2, 24, 0, false}, 5, 3)},
      {"run-length tga", writeTga(kRunLengthTga, 5, 3)},
      {"mapped tga", writeTga(kMappedTga, 4, 2)},
  };
  for (const auto& good : goods) {
    DecodedImage image;
    ASSERT_EQ(checkAndDecode(good.file, &image), 0) << good.name;
    for (size_t length = 0; length < good.file.size(); ++length) {
      Bytes cut(good.file.begin(), good.file.begin() + length);  // its own allocation, so the sanitizer sees its end
      checkAndDecode(cut, &image);
    }
    for (size_t at = 0; at < good.file.size(); ++at)
      for (unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        Bytes changed = good.file;
        changed[at] = value;
        if (checkAndDecode(changed, &image) == 0) {
          EXPECT_TRUE(image.bgra && image.width > 0 && image.height > 0 && image.pictures > 0)
              << good.name << " byte " << at;
        }
      }
  }
}
