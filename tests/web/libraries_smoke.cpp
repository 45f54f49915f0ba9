// Proves that the web build's libraries, built with Emscripten from Debian's
// source packages (scripts/web-deps.sh), link into one program and work:
// each library does a piece of real work whose result is known beforehand.
// It runs under node, not in a browser: none of this needs a page.
//
// Prints one line per check and exits non-zero when any fails.
#include <GL/glu.h>
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <kiss_fftr.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/assetgen/music/vorbis_writer.h"

namespace {

const double kPi = 3.14159265358979323846;
const int kRate = 44100;
const int kFftSize = 1024;
// A sine exactly on an FFT bin, so its energy lands in that bin alone.
const int kToneBin = 24;

int fail(const char* what) {
  std::printf("FAIL %s\n", what);
  return 1;
}

int pass(const char* what) {
  std::printf("ok   %s\n", what);
  return 0;
}

// ---- Ogg Vorbis: a second of a sine, encoded in memory, decoded back ---------

// Stereo, the sine on both channels, as the asset tool encodes the music.
int encodeTone(std::vector<unsigned char>* ogg, int samples) {
  const double frequency = (double)kToneBin * kRate / kFftSize;
  std::vector<float> interleaved(samples * 2);
  for (int i = 0; i < samples; ++i)
    interleaved[2 * i] = interleaved[2 * i + 1] = 0.5f * (float)std::sin(2.0 * kPi * frequency * i / kRate);
  return music::encodeVorbis(interleaved, kRate, 0.4f, ogg);
}

struct MemoryFile {
  const std::vector<unsigned char>* bytes;
  size_t at;
};

size_t readMemory(void* out, size_t size, size_t count, void* source) {
  MemoryFile& f = *(MemoryFile*)source;
  size_t wanted = size * count, left = f.bytes->size() - f.at;
  size_t n = wanted < left ? wanted : left;
  std::memcpy(out, f.bytes->data() + f.at, n);
  f.at += n;
  return size ? n / size : 0;
}

int decodeTone(const std::vector<unsigned char>& ogg, std::vector<float>* pcm) {
  MemoryFile file = {&ogg, 0};
  ov_callbacks callbacks = {readMemory, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return 1;
  float** channels;
  int section = 0;
  long got;
  while ((got = ov_read_float(&vf, &channels, 1024, &section)) > 0)
    pcm->insert(pcm->end(), channels[0], channels[0] + got);
  ov_clear(&vf);
  return got < 0 ? 1 : 0;
}

// ---- kissfft: the strongest bin of a window of the decoded sound -------------

int strongestBin(const float* samples) {
  kiss_fftr_cfg cfg = kiss_fftr_alloc(kFftSize, 0, nullptr, nullptr);
  if (!cfg) return -1;
  std::vector<kiss_fft_cpx> bins(kFftSize / 2 + 1);
  kiss_fftr(cfg, samples, bins.data());
  kiss_fftr_free(cfg);
  int best = 0;
  float bestPower = -1;
  for (int i = 0; i < (int)bins.size(); ++i) {
    float power = bins[i].r * bins[i].r + bins[i].i * bins[i].i;
    if (power > bestPower) bestPower = power, best = i;
  }
  return best;
}

int checkSound() {
  std::vector<unsigned char> ogg;
  if (encodeTone(&ogg, kRate)) return fail("vorbis: encoding a second of a sine");
  std::vector<float> pcm;
  if (decodeTone(ogg, &pcm)) return fail("vorbis: decoding it from memory");
  if ((int)pcm.size() != kRate) {
    std::printf("     decoded %zu samples, encoded %d\n", pcm.size(), kRate);
    return fail("vorbis: the decoded length");
  }
  pass("vorbis: a second of a sine, encoded and decoded in memory");
  int bin = strongestBin(pcm.data() + kRate / 2);
  if (bin != kToneBin) {
    std::printf("     strongest bin %d, the sine's %d\n", bin, kToneBin);
    return fail("kissfft: the decoded sine's frequency");
  }
  return pass("kissfft: the decoded sine's frequency");
}

// ---- libpng: an RGBA gradient through memory and back, byte for byte ---------

int checkPng() {
  const int w = 19, h = 7;  // odd sizes: rows that are not a multiple of anything
  std::vector<unsigned char> pixels(w * h * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (unsigned char)(i * 37 + i / 5);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    return fail("libpng: sizing the encoded image");
  std::vector<unsigned char> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr))
    return fail("libpng: encoding");
  png_image back;
  std::memset(&back, 0, sizeof back);
  back.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&back, encoded.data(), size)) return fail("libpng: reading the header");
  back.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> decoded(PNG_IMAGE_SIZE(back));
  if (back.width != (unsigned)w || back.height != (unsigned)h ||
      !png_image_finish_read(&back, nullptr, decoded.data(), 0, nullptr))
    return fail("libpng: decoding");
  if (decoded != pixels) return fail("libpng: the round trip changed pixels");
  return pass("libpng: an RGBA image through memory and back, byte for byte");
}

// ---- libjpeg: a flat colour through memory and back --------------------------

int checkJpeg() {
  const int w = 16, h = 16;
  const unsigned char colour[3] = {200, 120, 40};
  std::vector<unsigned char> pixels(w * h * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = colour[i % 3];
  jpeg_compress_struct c;
  jpeg_error_mgr cerr;
  c.err = jpeg_std_error(&cerr);
  jpeg_create_compress(&c);
  unsigned char* encoded = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &encoded, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &pixels[c.next_scanline * w * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);

  jpeg_decompress_struct d;
  jpeg_error_mgr derr;
  d.err = jpeg_std_error(&derr);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, encoded, size);
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  std::vector<unsigned char> decoded(d.output_width * d.output_height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &decoded[d.output_scanline * d.output_width * 3];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::free(encoded);
  if (decoded.size() != pixels.size()) return fail("libjpeg: the decoded size");
  // Lossy, but a flat colour at quality 95 comes back within a step or two.
  for (size_t i = 0; i < decoded.size(); ++i)
    if (std::abs(decoded[i] - colour[i % 3]) > 3) return fail("libjpeg: the decoded colour");
  return pass("libjpeg: a flat colour through memory and back");
}

// ---- FreeType: the glyph "L" of a TrueType face, as coverage -------------------

int checkGlyph(const char* fontPath) {
  FT_Library ft;
  if (FT_Init_FreeType(&ft)) return fail("freetype: init");
  FT_Face face;
  if (FT_New_Face(ft, fontPath, 0, &face)) {
    FT_Done_FreeType(ft);
    return fail("freetype: opening the face");
  }
  FT_Set_Pixel_Sizes(face, 0, 48);
  int result = 0;
  if (FT_Load_Char(face, 'L', FT_LOAD_RENDER)) {
    result = fail("freetype: rendering L");
  } else {
    const FT_Bitmap& b = face->glyph->bitmap;
    auto at = [&](int row, int column) { return b.buffer[row * b.pitch + column]; };
    int r = (int)b.rows, c = (int)b.width;
    // The stem fills the left edge from top to bottom, the foot the bottom
    // edge from left to right; above the foot, the right side is empty.
    bool shape = r > 20 && c > 10 && at(2, 2) > 200 && at(r - 3, 2) > 200 && at(r - 3, c - 3) > 200 &&
                 at(2, c - 3) == 0 && at(r / 2, c - 3) == 0;
    result = shape ? pass("freetype: the glyph L, its stem and foot inked, its open side empty")
                   : fail("freetype: the glyph L's coverage");
  }
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  return result;
}

// ---- GLU's tessellator: a square with a square hole ---------------------------

typedef void (*TessCallback)();

struct Triangles {
  std::vector<double> xy;
  bool failed = false;
};

void onBegin(GLenum) {}
void onEdgeFlag(GLboolean) {}  // its presence makes the tessellator emit plain triangles
void onVertex(void* vertex, void* data) {
  const GLdouble* v = (const GLdouble*)vertex;
  ((Triangles*)data)->xy.push_back(v[0]);
  ((Triangles*)data)->xy.push_back(v[1]);
}
void onError(GLenum, void* data) { ((Triangles*)data)->failed = true; }

int checkTessellator() {
  GLdouble outer[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  GLdouble hole[4][3] = {{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
  GLUtesselator* tess = gluNewTess();
  if (!tess) return fail("glu: gluNewTess");
  Triangles out;
  gluTessCallback(tess, GLU_TESS_BEGIN, (TessCallback)onBegin);
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, (TessCallback)onEdgeFlag);
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, (TessCallback)onVertex);
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, (TessCallback)onError);
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessNormal(tess, 0, 0, 1);
  gluTessBeginPolygon(tess, &out);
  gluTessBeginContour(tess);
  for (auto& v : outer) gluTessVertex(tess, v, v);
  gluTessEndContour(tess);
  gluTessBeginContour(tess);
  for (auto& v : hole) gluTessVertex(tess, v, v);
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  if (out.failed || out.xy.empty() || out.xy.size() % 6) return fail("glu: tessellating");
  double area = 0;
  for (size_t t = 0; t < out.xy.size(); t += 6) {
    const double* p = &out.xy[t];
    area += std::fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1])) / 2;
    double cx = (p[0] + p[2] + p[4]) / 3, cy = (p[1] + p[3] + p[5]) / 3;
    if (cx > 1 && cx < 3 && cy > 1 && cy < 3) return fail("glu: a triangle inside the hole");
  }
  // The square's 16 less the hole's 4.
  if (std::fabs(area - 12) > 1e-9) {
    std::printf("     area %g, want 12\n", area);
    return fail("glu: the triangles' area");
  }
  return pass("glu: a square with a hole, as triangles that cover it and leave the hole");
}

int checkSdl() {
  SDL_version compiled, linked;
  SDL_VERSION(&compiled);
  SDL_GetVersion(&linked);
  if (compiled.major != linked.major || compiled.minor != linked.minor || compiled.patch != linked.patch)
    return fail("sdl2: the library is the headers' version");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return fail("sdl2: SDL_Init(SDL_INIT_EVENTS)");
  SDL_Quit();
  return pass("sdl2: the headers' version, its event layer starts");
}

}  // namespace

int main(int argc, char** argv) {
  const char* font = argc > 1 ? argv[1] : "/font.ttf";
  int failures = checkSound() + checkPng() + checkJpeg() + checkGlyph(font) + checkTessellator() + checkSdl();
  std::printf("%d of the checks failed\n", failures);
  return failures ? 1 : 0;
}
