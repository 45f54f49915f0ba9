// The .ico writer, read back the way Windows reads an icon file: the
// directory, then each entry's bitmap with its colour rows and mask rows
// stored bottom row first.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/window_icon.h"
#include "tools/desktop/ico_file.h"

namespace {

uint32_t read16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
uint32_t read32(const std::vector<uint8_t>& b, size_t at) { return read16(b, at) | (read16(b, at + 2) << 16); }

// A pattern where every pixel differs and the corners show a flipped or
// shifted row; pixels whose index is a multiple of 7 are fully transparent.
IcoImage patterned(int size) {
  IcoImage image;
  image.size = size;
  for (int i = 0; i < size * size; ++i) {
    uint32_t alpha = i % 7 == 0 ? 0 : 0x80 + i % 0x7F;
    image.pixels.push_back((alpha << 24) | (uint32_t)(i * 2654435761u & 0xFFFFFF));
  }
  return image;
}

// The pixel at (x, y), top row 0, and its mask bit, as Windows finds them.
struct Decoded {
  uint32_t pixel;
  bool masked;
};

Decoded decode(const std::vector<uint8_t>& file, size_t imageAt, int size, int x, int y) {
  uint32_t headerBytes = read32(file, imageAt);
  size_t colourAt = imageAt + headerBytes;
  int row = size - 1 - y;
  uint32_t pixel = read32(file, colourAt + ((size_t)row * size + x) * 4);
  size_t maskRow = (size_t)((size + 31) / 32) * 4;
  size_t maskAt = colourAt + (size_t)size * size * 4 + (size_t)row * maskRow;
  bool masked = (file.at(maskAt + x / 8) & (0x80 >> (x % 8))) != 0;
  return {pixel, masked};
}

TEST(IcoFile, EveryImageReadsBackAsDrawn) {
  // 3: the smallest odd size; 33: a mask row longer than one 32-bit word;
  // 256: written as 0 in the directory.
  std::vector<IcoImage> images = {patterned(3), patterned(33), patterned(256)};
  std::vector<uint8_t> file = icoFileBytes(images);
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(read16(file, 0), 0u);
  EXPECT_EQ(read16(file, 2), 1u);
  ASSERT_EQ(read16(file, 4), images.size());

  size_t expectedOffset = 6 + 16 * images.size();
  for (size_t n = 0; n < images.size(); ++n) {
    SCOPED_TRACE("image " + std::to_string(n));
    const IcoImage& image = images[n];
    size_t entry = 6 + 16 * n;
    EXPECT_EQ(file[entry], image.size == 256 ? 0 : image.size);
    EXPECT_EQ(file[entry + 1], image.size == 256 ? 0 : image.size);
    EXPECT_EQ(read16(file, entry + 6), 32u);
    uint32_t bytes = read32(file, entry + 8);
    uint32_t offset = read32(file, entry + 12);
    EXPECT_EQ(offset, expectedOffset);  // packed in directory order, no overlap
    expectedOffset = offset + bytes;
    ASSERT_LE(expectedOffset, file.size());

    EXPECT_EQ(read32(file, offset), 40u);
    EXPECT_EQ((int)read32(file, offset + 4), image.size);
    EXPECT_EQ((int)read32(file, offset + 8), image.size * 2);  // colour and mask rows
    EXPECT_EQ(read16(file, offset + 14), 32u);
    EXPECT_EQ(read32(file, offset + 16), 0u);

    int size = image.size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        uint32_t expected = image.pixels[(size_t)y * size + x];
        Decoded got = decode(file, offset, size, x, y);
        ASSERT_EQ(got.pixel, expected) << "at " << x << "," << y;
        ASSERT_EQ(got.masked, (expected >> 24) == 0) << "mask at " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(expectedOffset, file.size());
}

TEST(IcoFile, TheWindowIconsCornersAreTransparentAndItsMiddleIsNot) {
  std::vector<uint8_t> file = icoFileBytes({{32, windowIconPixels(32)}});
  size_t offset = read32(file, 6 + 12);
  EXPECT_TRUE(decode(file, offset, 32, 0, 0).masked);
  EXPECT_TRUE(decode(file, offset, 32, 31, 31).masked);
  EXPECT_FALSE(decode(file, offset, 32, 16, 16).masked);
  EXPECT_EQ(decode(file, offset, 32, 16, 16).pixel >> 24, 255u);
}

TEST(IcoFile, RefusesWhatNoIconCanHold) {
  IcoImage shortOfPixels = patterned(4);
  shortOfPixels.pixels.pop_back();
  const std::vector<std::vector<IcoImage>> refused = {
      {},
      {shortOfPixels},
      {patterned(3), IcoImage{0, {}}},
      {IcoImage{257, std::vector<uint32_t>(257 * 257, 0)}},
  };
  for (const std::vector<IcoImage>& images : refused) EXPECT_TRUE(icoFileBytes(images).empty());
}

}  // namespace
