// The picture decoders against DevIL, the image library the show used to
// decode with: every picture of data.zip and a table of format variants must
// come out as exactly the BGRA bytes DevIL gives (top row first), with the
// same size, pixel size (the log reports it) and picture count. DevIL is
// linked into this test only.
#include <IL/il.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "resources/image_check.h"
#include "resources/image_decode.h"
#include "tests/textures/tga_writer.h"
#include "tools/assetgen/meshes/dds_writer.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// What a decoder made of a file: its size, pixel size and pictures.
struct Decoded {
  // Sizes and count stay 0 when a decoder fails, so pictures == 0 is how callers tell a failed
  // decode from a good one.
  int width = 0, height = 0, bytesPerPixel = 0, pictures = 0;
  Bytes bgra;
};

// DevIL is told the format explicitly: PNG, JPEG and DDS map to their loaders and every other
// type, ImageUnknown included, to TGA. Each picture is copied out as 8-bit BGRA, top row first,
// into consecutive slices of result.bgra; a failed load returns the zeroed result.
Decoded decodeWithDevil(const Bytes& file, ImageType type) {
  // A function-local static, so ilInit runs once per process, on the first call.
  static bool ready = (ilInit(), true);
  (void)ready;
  ILenum ilType = type == ImagePng ? IL_PNG : type == ImageJpeg ? IL_JPG : type == ImageDds ? IL_DDS : IL_TGA;
  Decoded result;
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadL(ilType, file.data(), (ILuint)file.size())) {
    ilDeleteImages(1, &image);
    return result;
  }
  result.width = ilGetInteger(IL_IMAGE_WIDTH);
  result.height = ilGetInteger(IL_IMAGE_HEIGHT);
  result.bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
  // This DevIL gives the faces of a DDS cube map as faces of one image.
  int faces = ilGetInteger(IL_NUM_FACES);
  // IL_NUM_FACES is read as the faces after the first: a flat picture counts 0 + 1 = 1 picture and
  // a full cube map 5 + 1 = 6.
  result.pictures = faces + 1;
  // Set before any copy, so ilCopyPixels hands rows top first whatever order the file stored them
  // in, the order our decoder gives.
  ilEnable(IL_ORIGIN_SET);
  ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
  // Four bytes per pixel whatever bytesPerPixel says, because the copies ask for BGRA unsigned
  // bytes; a 13 x 11 picture takes 572 bytes a slice.
  size_t pictureBytes = (size_t)result.width * result.height * 4;
  result.bgra.resize(pictureBytes * result.pictures);
  for (int i = 0; i < result.pictures; ++i) {
    ilBindImage(image);  // ilActiveFace counts from the current face
    // Face 0 is the bound image itself, so only later faces are selected.
    if (i > 0) ilActiveFace((ILuint)i);
    ilCopyPixels(0, 0, 0, (ILuint)result.width, (ILuint)result.height, 1, IL_BGRA, IL_UNSIGNED_BYTE,
                 result.bgra.data() + i * pictureBytes);
  }
  ilDeleteImages(1, &image);
  return result;
}

// Runs our checker and, only when it accepts, our decoder; the verdict goes to *check so a caller
// can tell a refusal from a failed decode, both of which leave result empty. The pictures are
// copied from picture(0) on, pictureBytes() each, back to back.
Decoded decodeWithOurs(const Bytes& file, int* check) {
  Decoded result;
  ImageType type = ImageUnknown;
  *check = checkImage(file.data(), file.size(), &type, nullptr);
  DecodedImage image;
  if (*check != ImageCheckOk || decodeImage(file.data(), file.size(), type, &image) != 0) return result;
  result.width = image.width;
  result.height = image.height;
  result.bytesPerPixel = image.bytesPerPixel;
  result.pictures = image.pictures;
  result.bgra.assign(image.picture(0), image.picture(0) + image.pictureBytes() * image.pictures);
  return result;
}

// The first byte where two decodings differ, as text, or "" when they agree.
std::string firstDifference(const Decoded& ours, const Decoded& devil) {
  // Sizes, pixel size and picture count are compared first; the byte loop runs only once they
  // agree, since it walks ours.bgra's length and reads devil.bgra at the same positions.
  if (ours.width != devil.width || ours.height != devil.height || ours.pictures != devil.pictures ||
      ours.bytesPerPixel != devil.bytesPerPixel)
    return "ours " + std::to_string(ours.width) + "x" + std::to_string(ours.height) + "x" +
           std::to_string(ours.bytesPerPixel) + " (x" + std::to_string(ours.pictures) + "), DevIL " +
           std::to_string(devil.width) + "x" + std::to_string(devil.height) + "x" +
           std::to_string(devil.bytesPerPixel) + " (x" + std::to_string(devil.pictures) + ")";
  // The pixel index is taken within its own picture: with 13 x 11 = 143 pixels, byte 581 is 581 /
  // 4 = 145, 145 % 143 = pixel 2 of the second picture, channel 581 % 4 = 1.
  for (size_t i = 0; i < ours.bgra.size(); ++i)
    if (ours.bgra[i] != devil.bgra[i])
      return "byte " + std::to_string(i) + " (pixel " + std::to_string(i / 4 % ((size_t)ours.width * ours.height)) +
             " channel " + std::to_string(i % 4) + "): ours " + std::to_string(ours.bgra[i]) + ", DevIL " +
             std::to_string(devil.bgra[i]);
  return "";
}

// Requires our checker to accept and our decoder to produce pictures, then gives DevIL the format
// detectImageType finds so both read the file as the same kind, and expects no difference; each
// ASSERT returns from this call, skipping the later steps.
void expectSameAsDevil(const std::string& name, const Bytes& file) {
  int check = 0;
  Decoded ours = decodeWithOurs(file, &check);
  ASSERT_EQ(check, ImageCheckOk) << name;
  ASSERT_GT(ours.pictures, 0) << name << " did not decode";
  ImageType type = detectImageType(file.data(), file.size());
  Decoded devil = decodeWithDevil(file, type);
  ASSERT_GT(devil.pictures, 0) << name << ": DevIL did not decode it";
  EXPECT_EQ(firstDifference(ours, devil), "") << name;
}

// A picture whose channels run through many values, so that every conversion
// (scaling, rounding, palette look-up, colour space) shows in the bytes.
unsigned sampleValue(unsigned x, unsigned y, unsigned channel, unsigned maximum) {
  // Mixes position and channel, the x * y term included, and wraps at maximum + 1: pixel (1, 0),
  // channel 0 gives 37 at 8 or 16 bits, 37 % 16 = 5 at 4 bits and 37 % 2 = 1 at 1 bit.
  return (x * 37 + y * 91 + channel * 53 + x * y * 7) % (maximum + 1);
}

// ---- PNG variants, written with libpng --------------------------------------

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
  // png_get_io_ptr returns the Bytes passed to png_set_write_fn, and each block libpng emits is
  // appended to it.
  Bytes* out = (Bytes*)png_get_io_ptr(png);
  out->insert(out->end(), data, data + length);
}

// One PNG variant: libpng colour type and bit depth, Adam7 interlacing, and a tRNS chunk when
// transparency is set.
struct PngVariant {
  int colourType, depth;
  bool interlaced, transparency;
  double gamma = 0;  // stored in a gAMA chunk when not 0
};

// Encodes a width x height picture of sampleValue values into memory through libpng. Palette
// pictures get maximum + 1 entries, with alphas on the first half or so when transparency is set;
// other colour types get one transparent key colour.
Bytes writePng(const PngVariant& v, unsigned width, unsigned height) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on an error after this point; the empty result then fails
  // expectSameAsDevil at the check step.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  png_set_write_fn(png, &out, appendToBytes, nullptr);
  png_set_IHDR(png, info, width, height, v.depth, v.colourType,
               v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  int channels = v.colourType == PNG_COLOR_TYPE_GRAY || v.colourType == PNG_COLOR_TYPE_PALETTE ? 1
                 : v.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                 ? 2
                 : v.colourType == PNG_COLOR_TYPE_RGB                                        ? 3
                                                                                             : 4;
  // The largest sample or palette index at this depth: 1 bit gives 1, 4 bits 15, 8 bits 255, 16
  // bits 65535; at 8 bits the palette fills all 256 array entries.
  unsigned maximum = (1u << v.depth) - 1;
  if (v.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    png_byte alphas[256];
    for (unsigned i = 0; i <= maximum; ++i) {
      palette[i] = {(png_byte)(i * 29 % 256), (png_byte)(i * 71 % 256), (png_byte)(255 - i)};
      alphas[i] = (png_byte)(i * 97 % 256);
    }
    png_set_PLTE(png, info, palette, (int)maximum + 1);
    // Alphas for only the first maximum / 2 + 1 entries, 8 of 16 at depth 4; by the PNG standard
    // the entries after them are opaque, so both kinds appear.
    if (v.transparency) png_set_tRNS(png, info, alphas, (int)maximum / 2 + 1, nullptr);
  } else if (v.transparency) {
    png_color_16 key = {};
    // Every channel of the key takes the value sampleValue gives at (1, 0), channel 0: 37 at 8 or
    // 16 bits.
    key.red = key.green = key.blue = key.gray = (png_uint_16)sampleValue(1, 0, 0, maximum);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  if (v.gamma != 0) png_set_gAMA(png, info, v.gamma);
  png_write_info(png, info);
  if (v.depth == 16) png_set_swap(png);  // rows below hold 16-bit values in this machine's order
  size_t rowBytes = (size_t)width * channels * (v.depth == 16 ? 2 : 1);
  // Rows start zeroed, which the sub-byte packing below relies on since it ORs bits in.
  std::vector<Bytes> rows(height, Bytes(rowBytes + 1));
  std::vector<png_bytep> rowPointers;
  for (unsigned y = 0; y < height; ++y) {
    Bytes& row = rows[y];
    for (unsigned x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        unsigned value = sampleValue(x, y, (unsigned)c, maximum);
        // Every pixel with (x + y) % 3 == 0, such as (0, 0), (1, 2) and (2, 1), takes the key
        // grey, so transparent pixels occur throughout.
        if (v.colourType == PNG_COLOR_TYPE_GRAY && v.transparency && (x + y) % 3 == 0)
          value = sampleValue(1, 0, 0, maximum);  // the transparent grey
        if (v.depth == 16) {
          uint16_t wide = (uint16_t)value;
          std::memcpy(&row[((size_t)x * channels + c) * 2], &wide, 2);
        } else if (v.depth == 8) {
          row[(size_t)x * channels + c] = (unsigned char)value;
        } else {  // 1, 2 or 4 bits, first pixel in the high bits
          // Bit offset of the sample in its row: at 2 bits, x = 5 starts at bit 10, in byte 1,
          // shifted left by 8 - 2 - 2 = 4.
          size_t bit = (size_t)x * v.depth;
          row[bit / 8] |= (unsigned char)(value << (8 - v.depth - bit % 8));
        }
      }
    rowPointers.push_back(row.data());
  }
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// ---- JPEG variants, written with libjpeg ------------------------------------

Bytes writeJpeg(bool grey, bool progressive, unsigned width, unsigned height) {
  // Compresses sampleValue bytes at quality 80, one scanline at a time, into a buffer libjpeg
  // allocates; grey has one component, colour three RGB ones, and progressive uses libjpeg's
  // simple progression script.
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  // The standard error manager ends the process on a fatal libjpeg error rather than returning.
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = width;
  encoder.image_height = height;
  encoder.input_components = grey ? 1 : 3;
  encoder.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so both fields above are set before it.
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 80, TRUE);
  if (progressive) jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  Bytes row((size_t)width * encoder.input_components);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x)
      for (int c = 0; c < encoder.input_components; ++c)
        row[(size_t)x * encoder.input_components + c] = (unsigned char)sampleValue(x, y, (unsigned)c, 255);
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&encoder, &line, 1);
  }
  jpeg_finish_compress(&encoder);
  // Copied out before the encoder is destroyed; the buffer from jpeg_mem_dest is released with
  // free afterwards.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&encoder);
  free(buffer);
  return out;
}

// ---- DDS variants ---------------------------------------------------------------

Bytes ddsPixels(unsigned size, unsigned seed) {
  // size x size pixels of four sampleValue bytes each; seed shifts x, so faces made with different
  // seeds differ.
  Bytes pixels;
  for (unsigned y = 0; y < size; ++y)
    for (unsigned x = 0; x < size; ++x)
      for (unsigned c = 0; c < 4; ++c) pixels.push_back((unsigned char)sampleValue(x + seed, y, c, 255));
  return pixels;
}

}  // namespace

// Decodes each non-empty entry under textures/ in the built data.zip both ways and expects equal
// bytes, skipping entries whose stat fails. At least 10 pictures must be found, so an empty or
// wrong archive cannot pass.
TEST(ImageOracle, EveryPictureOfDataZipDecodesAsDevilDecodesIt) {
  int error = 0;
  zip_t* archive = zip_open(VV_BIN_DIR "/data.zip", ZIP_RDONLY, &error);
  ASSERT_TRUE(archive) << "no data.zip in " VV_BIN_DIR;
  int pictures = 0;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    std::string name = zip_get_name(archive, (zip_uint64_t)i, 0);
    zip_stat_t stat;
    // rfind starting at position 0 can only match at the beginning, so this is a prefix test on
    // the entry name.
    if (name.rfind("textures/", 0) != 0 || zip_stat_index(archive, (zip_uint64_t)i, 0, &stat) != 0 || stat.size == 0)
      continue;
    Bytes file(stat.size);
    zip_file_t* item = zip_fopen_index(archive, (zip_uint64_t)i, 0);
    ASSERT_TRUE(item) << name;
    // Reads the whole entry in one call; a short read fails here rather than comparing a partly
    // zero buffer.
    ASSERT_EQ(zip_fread(item, file.data(), stat.size), (zip_int64_t)stat.size) << name;
    zip_fclose(item);
    expectSameAsDevil(name, file);
    ++pictures;
  }
  zip_close(archive);
  EXPECT_GE(pictures, 10) << "data.zip holds the show's pictures";
}

// Covers all five PNG colour types at several depths, with and without transparency, interlaced,
// and with gamma chunks.
TEST(ImageOracle, PngVariantsDecodeAsDevilDecodesThem) {
  const struct {
    const char* name;
    PngVariant variant;
  } cases[] = {
      {"rgba 8", {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}},
      {"rgb 8", {PNG_COLOR_TYPE_RGB, 8, false, false}},
      {"rgb 8 with a transparent colour", {PNG_COLOR_TYPE_RGB, 8, false, true}},
      {"rgba 16", {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}},
      {"rgb 16", {PNG_COLOR_TYPE_RGB, 16, false, false}},
      {"rgb 16 with a transparent colour", {PNG_COLOR_TYPE_RGB, 16, false, true}},
      {"grey 8", {PNG_COLOR_TYPE_GRAY, 8, false, false}},
      {"grey 16", {PNG_COLOR_TYPE_GRAY, 16, false, false}},
      {"grey 4", {PNG_COLOR_TYPE_GRAY, 4, false, false}},
      {"grey 1", {PNG_COLOR_TYPE_GRAY, 1, false, false}},
      {"grey 8 with a transparent grey", {PNG_COLOR_TYPE_GRAY, 8, false, true}},
      {"grey and alpha 8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}},
      {"grey and alpha 16", {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false}},
      {"palette 8", {PNG_COLOR_TYPE_PALETTE, 8, false, false}},
      {"palette 8 with alpha", {PNG_COLOR_TYPE_PALETTE, 8, false, true}},
      {"palette 4 with alpha", {PNG_COLOR_TYPE_PALETTE, 4, false, true}},
      {"palette 2", {PNG_COLOR_TYPE_PALETTE, 2, false, false}},
      {"interlaced rgba 8", {PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false}},
      {"interlaced rgb 16", {PNG_COLOR_TYPE_RGB, 16, true, false}},
      {"interlaced palette 8 with alpha", {PNG_COLOR_TYPE_PALETTE, 8, true, true}},
      {"interlaced grey 2", {PNG_COLOR_TYPE_GRAY, 2, true, false}},
      // A gamma chunk does not change the bytes: pictures are shown as stored.
      {"rgba 8 with a gamma of 1/2.2", {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, 1 / 2.2}},
      {"rgb 16 with a gamma of 1.0", {PNG_COLOR_TYPE_RGB, 16, false, false, 1.0}},
  };
  // Each variant is 13 x 11, so sub-byte rows end inside a byte: at 1 bit a row is 13 bits, two
  // bytes with 3 bits spare.
  for (const auto& c : cases) expectSameAsDevil(std::string("png ") + c.name, writePng(c.variant, 13, 11));
}

TEST(ImageOracle, JpegVariantsDecodeAsDevilDecodesThem) {
  const struct {
    const char* name;
    bool grey, progressive;
    unsigned width, height;
  } cases[] = {
      {"baseline colour", false, false, 37, 21},
      {"progressive colour", false, true, 37, 21},
      {"baseline grey", true, false, 19, 33},
      {"progressive grey", true, true, 19, 33},
  };
  // Sizes of 37, 21, 19 and 33 are not multiples of 8 or 16, so the right and bottom edges end in
  // partial blocks.
  for (const auto& c : cases)
    expectSameAsDevil(std::string("jpeg ") + c.name, writeJpeg(c.grey, c.progressive, c.width, c.height));
}

TEST(ImageOracle, DdsVariantsDecodeAsDevilDecodesThem) {
  std::vector<unsigned char> faces[6];
  // Face i uses seed i * 5, so the faces hold shifted copies of one pattern.
  for (unsigned i = 0; i < 6; ++i) faces[i] = ddsPixels(8, i * 5);
  expectSameAsDevil("dds cube map", writeDdsCubeMap(8, faces));
  expectSameAsDevil("dds flat", writeDds2D(8, 8, ddsPixels(8, 3)));

  // DevIL 1.7.8 crashes (a wild read while it converts the faces) on a cube
  // map that names fewer than six faces, so such a file is held against the
  // bytes it stores: its faces in file order, untouched.
  Bytes partial = writeDdsCubeFaces(8, 0x5, {faces[0], faces[2]});
  int check = 0;
  Decoded ours = decodeWithOurs(partial, &check);
  ASSERT_EQ(check, ImageCheckOk);
  // The expected result built by hand: 8 x 8, four bytes a pixel, two pictures, faces[0] then
  // faces[2] back to back as the file stores them.
  Decoded stored;
  stored.width = stored.height = 8;
  stored.bytesPerPixel = 4;
  stored.pictures = 2;
  stored.bgra = faces[0];
  stored.bgra.insert(stored.bgra.end(), faces[2].begin(), faces[2].end());
  EXPECT_EQ(firstDifference(ours, stored), "") << "dds two faces";
}

// Covers true colour at 16, 24 and 32 bits, grey, colour-mapped and run-length types, in both row
// orders.
TEST(ImageOracle, TgaVariantsDecodeAsDevilDecodesThem) {
  const struct {
    const char* name;
    TgaVariant variant;
  } cases[] = {
      {"true colour 24, bottom row first", {2, 24, 0, false}},
      {"true colour 32, top row first", {2, 32, 0, true}},
      {"true colour 32, bottom row first", {2, 32, 0, false}},
      {"grey 8", {3, 8, 0, false}},
      {"run-length true colour 24", {10, 24, 0, false}},
      {"run-length true colour 32, top row first", {10, 32, 0, true}},
      {"run-length grey 8", {11, 8, 0, true}},
      {"mapped 8 into 24-bit entries", {1, 8, 24, false}},
      {"run-length mapped 8 into 32-bit entries", {9, 8, 32, true}},
      {"true colour 16", {2, 16, 0, false}},
  };
  // Each variant is written at 13 x 7.
  for (const auto& c : cases) expectSameAsDevil(std::string("tga ") + c.name, writeTga(c.variant, 13, 7));
}
