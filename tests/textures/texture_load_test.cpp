// loadTexture under Xvfb: what lands in GL (texels read back, parameters,
// mip levels, sampled pixels) and what the log says, for good files, files
// that are not what they claim, and inputs that once crashed or hung the image
// library the show used before.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "app/log.h"
#include "app/screen.h"
#include "resources/texture.h"
#include "tests/textures/png_encoder.h"
#include "tests/textures/resource_test_support.h"
#include "tests/textures/tga_writer.h"
#include "tools/assetgen/meshes/dds_writer.h"

namespace {

class TextureLoad : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    screen.anisotropy = 1.0f;
  }
};

typedef std::vector<int> Texel;  // B, G, R, A as stored

// Level `level` of a 2D texture (or one cube face) as BGRA texels, first row first.
std::vector<Texel> texels(GLenum target, int level, int* width, int* height) {
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, width);
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, height);
  std::vector<unsigned char> bytes((size_t)*width * *height * 4);
  glGetTexImage(target, level, GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
  std::vector<Texel> result;
  for (size_t i = 0; i < bytes.size(); i += 4) result.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  return result;
}

// A size x size RGBA picture, top row first, each row one colour.
Bytes rowsPicture(unsigned size, const std::vector<std::vector<unsigned char>>& rowColours) {
  Bytes pixels;
  for (unsigned row = 0; row < size; ++row)
    for (unsigned column = 0; column < size; ++column)
      pixels.insert(pixels.end(), rowColours[row].begin(), rowColours[row].end());
  return pixels;
}

// A BGRA cube face: top half `top`, bottom half `bottom`.
// GCC 12 at -O3, once this is inlined into a test body, warns
// (-Wstringop-overflow) that inserting the four bytes of a texel writes into a
// buffer of size 0: it loses the capacity the insert has just grown. The insert
// grows the vector before it writes, and the sanitizer builds and Clang find
// nothing, so the warning is silenced for this function only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
Bytes halvesFace(unsigned size, Texel top, Texel bottom) {
  Bytes face;
  for (unsigned row = 0; row < size; ++row)
    for (unsigned column = 0; column < size; ++column) {
      const Texel& c = row < size / 2 ? top : bottom;
      face.insert(face.end(), {(unsigned char)c[0], (unsigned char)c[1], (unsigned char)c[2], (unsigned char)c[3]});
    }
  return face;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

const Texel kFaceTop[6] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255},
                           {0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 0, 255}};
const Texel kFaceBottom[6] = {{10, 10, 10, 255}, {40, 40, 40, 255}, {70, 70, 70, 255},
                              {100, 100, 100, 255}, {130, 130, 130, 255}, {160, 160, 160, 255}};

Bytes sixFaceCube() {
  std::vector<unsigned char> faces[6];
  for (int i = 0; i < 6; ++i) faces[i] = halvesFace(4, kFaceTop[i], kFaceBottom[i]);
  return writeDdsCubeMap(4, faces);
}

// Top row red, then green, green, bottom row blue with half alpha.
Bytes fourRowPng() {
  return encodePng(4, 4, 4, rowsPicture(4, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}}));
}

GLint parameter(GLenum target, GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(target, name, &value);
  return value;
}

}  // namespace

TEST_F(TextureLoad, PngBecomesA2DTextureBottomRowFirstWithMipmapsAndAnisotropy) {
  Bytes png = fourRowPng();
  ResourceArchive archive({{"textures/rows.png", png}});
  screen.anisotropy = 4.0f;
  GLTexture texture;
  texture.path = "textures/rows.png";
  ASSERT_EQ(loadTexture(archive.archiveLoader, texture), 0);
  ASSERT_NE(texture.name, 0u);

  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ((GLuint)bound, texture.name);
  int width = 0, height = 0;
  std::vector<Texel> level0 = texels(GL_TEXTURE_2D, 0, &width, &height);
  ASSERT_EQ(width, 4);
  ASSERT_EQ(height, 4);
  EXPECT_EQ(level0[0], (Texel{255, 0, 0, 128})) << "first texel row is the picture's bottom row (blue, alpha 128)";
  EXPECT_EQ(level0[3 * 4], (Texel{0, 0, 255, 255})) << "last texel row is the picture's top row (red)";

  std::vector<Texel> level2 = texels(GL_TEXTURE_2D, 2, &width, &height);
  EXPECT_EQ(width, 1) << "the driver made the mip chain down to 1 x 1";
  ASSERT_EQ(level2.size(), 1u);
  EXPECT_NEAR(level2[0][1], 128, 3) << "the smallest level averages the picture";

  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  // Made once with glGenerateMipmap after the upload: ES has no automatic generation.
  EXPECT_EQ(parameter(GL_TEXTURE_2D, GL_GENERATE_MIPMAP), GL_FALSE);
  GLfloat anisotropy = 0;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  EXPECT_EQ(anisotropy, 4.0f);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  EXPECT_EQ(archive.log(), "load texture: textures/rows.png .. \nfile: textures/rows.png size: " +
                               std::to_string(png.size()) + "\n4x4x32bit (x1) .. ok\n");
}

TEST_F(TextureLoad, SixFaceDdsBecomesACubeMapWithEachFaceWhereItBelongs) {
  ResourceArchive archive({{"textures/sky.dds", sixFaceCube()}});
  screen.anisotropy = 8.0f;
  GLTexture texture;
  texture.path = "textures/sky.dds";
  ASSERT_EQ(loadTexture(archive.archiveLoader, texture), 0);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
  EXPECT_EQ((GLuint)bound, texture.name);
  for (int face = 0; face < 6; ++face) {
    int width = 0, height = 0;
    std::vector<Texel> level0 = texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, &width, &height);
    ASSERT_EQ(width, 4);
    EXPECT_EQ(level0[0], kFaceTop[face]) << "face " << face << ": first row is the file's top row";
    EXPECT_EQ(level0[15], kFaceBottom[face]) << "face " << face;
  }
  EXPECT_EQ(parameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(parameter(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP), GL_FALSE);
  for (int face = 0; face < 6; ++face) {
    int width = 0, height = 0;
    std::vector<Texel> level2 = texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 2, &width, &height);
    EXPECT_EQ(width, 1) << "face " << face << ": the mip chain down to 1 x 1";
    ASSERT_EQ(level2.size(), 1u);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(level2[0][channel], (kFaceTop[face][channel] + kFaceBottom[face][channel]) / 2.0, 1.5)
          << "face " << face << ": the smallest level averages its two halves";
  }
  GLfloat anisotropy = 0;
  glGetTexParameterfv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  EXPECT_EQ(anisotropy, 1.0f) << "cube maps get no anisotropy";
  EXPECT_NE(archive.log().find("4x4x32bit (x6) .. ok\n"), std::string::npos) << archive.log();

  // Looking up the direction the writer documents for the top row of each face
  // shows that face's top colour on screen.
  OffscreenTarget target;
  ASSERT_TRUE(target.create(8, 8));
  glEnable(GL_TEXTURE_CUBE_MAP);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (int face = 0; face < 6; ++face) {
    float direction[3];
    cubeFaceDirection(face, 0.5f, 0.125f, direction);
    glBegin(GL_QUADS);
    glTexCoord3fv(direction);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    const Texel& top = kFaceTop[face];
    EXPECT_EQ(target.pixel(4, 4), (std::vector<int>{top[2], top[1], top[0], 255})) << "face " << face;
  }
  glDisable(GL_TEXTURE_CUBE_MAP);
}

// Which texture a file becomes, and what its log record says about it.
TEST_F(TextureLoad, FileKindsBecomeTheRightTexture) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* sizeText;
    Texel firstTexel;  // BGRA of the texture's first texel
  };
  const Case cases[] = {
      {"two-face dds", writeDdsCubeFaces(4, 0x3, {halvesFace(4, kFaceTop[0], kFaceBottom[0]), halvesFace(4, kFaceTop[1], kFaceBottom[1])}),
       "4x4x32bit (x2) .. ok\n", kFaceBottom[0]},
      {"24-bit png", encodePng(2, 2, 3, Bytes{10, 20, 30, 10, 20, 30, 200, 100, 50, 200, 100, 50}),
       "2x2x24bit (x1) .. ok\n", Texel{50, 100, 200, 255}},
      {"jpeg", fixtureFile("baseline.jpg"), "16x8x24bit (x1) .. ok\n", Texel{220, 60, 20, 255}},
      {"progressive jpeg", fixtureFile("progressive.jpg"), "16x8x24bit (x1) .. ok\n", Texel{220, 60, 20, 255}},
      {"2d dds", writeDds2D(2, 2, halvesFace(2, kFaceTop[2], kFaceBottom[2])), "2x2x32bit (x1) .. ok\n",
       kFaceBottom[2]},
      // The writer's bottom row (y = 6) starts with B 34, G 87, R 140, A 193.
      {"tga stored bottom row first", writeTga(TgaVariant{2, 24, 0, false}, 13, 7), "13x7x24bit (x1) .. ok\n",
       Texel{34, 87, 140, 255}},
      {"run-length tga stored top row first", writeTga(TgaVariant{10, 32, 0, true}, 13, 7),
       "13x7x32bit (x1) .. ok\n", Texel{34, 87, 140, 193}},
  };
  for (const Case& c : cases) {
    ResourceArchive archive({{"textures/file", c.bytes}});
    GLTexture texture;
    texture.path = "textures/file";
    ASSERT_EQ(loadTexture(archive.archiveLoader, texture), 0) << c.name << "\n" << archive.log();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, texture.name) << c.name << " is a 2D texture";
    int width = 0, height = 0;
    std::vector<Texel> level0 = texels(GL_TEXTURE_2D, 0, &width, &height);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(level0[0][i], c.firstTexel[i], 6) << c.name << " channel " << i;
    EXPECT_NE(archive.log().find(c.sizeText), std::string::npos) << c.name << ":\n" << archive.log();
  }
}

// Whichever kind was loaded before, a 2D
// texture starts with the bottom row and a cube face with the top row.
TEST_F(TextureLoad, OrientationDoesNotDependOnTheLoadBefore) {
  ResourceArchive archive({{"textures/sky.dds", sixFaceCube()}, {"textures/rows.png", fourRowPng()}});
  for (const char* path : {"textures/rows.png", "textures/sky.dds", "textures/rows.png", "textures/sky.dds"}) {
    GLTexture texture;
    texture.path = path;
    ASSERT_EQ(loadTexture(archive.archiveLoader, texture), 0) << path;
    int width = 0, height = 0;
    bool cube = std::string(path).find(".dds") != std::string::npos;
    std::vector<Texel> level0 = texels(cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D, 0, &width, &height);
    EXPECT_EQ(level0[0], cube ? kFaceTop[0] : (Texel{255, 0, 0, 128})) << path;
  }
}

TEST_F(TextureLoad, MissingAndNonImageFilesFailWithTheirLogRecord) {
  struct Case {
    const char* name;
    const char* path;
    const char* record;
  };
  const Case cases[] = {
      {"missing path", "textures/missing.png", " file not found: textures/missing.png\n error, file size 0\n"},
      {"empty file", "textures/empty.png", " error, file size 0\n"},
      {"text", "textures/notes.png", "ilLoadL errorcode: 1283\n"},
      {"compressed dds", "textures/dxt.dds", "ilLoadL errorcode: 1288\n\trefused: dds pixels are compressed"},
      {"png whose data does not inflate", "textures/broken.png", "ilLoadL errorcode: 1507\n"},
  };
  Bytes dxt = writeDds2D(4, 4, Bytes(64, 0));
  const unsigned char dxtFormat[] = {0x04, 0, 0, 0, 'D', 'X', 'T', '5'};  // compressed, its FourCC
  std::copy(dxtFormat, dxtFormat + 8, dxt.begin() + 80);
  Bytes broken = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Bytes& chunk : {pngChunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 6, 0, 0, 0}), pngChunk("IDAT", Bytes(20, 0xEE)),
                             pngChunk("IEND", {})})
    broken.insert(broken.end(), chunk.begin(), chunk.end());
  ResourceArchive archive({{"textures/notes.png", textFile("these are notes, not a picture\n")},
                           {"textures/empty.png", Bytes()},
                           {"textures/dxt.dds", dxt},
                           {"textures/broken.png", broken}});
  for (const Case& c : cases) {
    GLTexture texture;
    texture.name = 77;
    texture.path = c.path;
    size_t before = archive.log().size();
    EXPECT_EQ(loadTexture(archive.archiveLoader, texture), 1) << c.name;
    EXPECT_EQ(texture.name, 77u) << c.name << " leaves the name alone";
    // Only this load's records: an earlier case's must not stand in for them.
    std::string records = archive.log().substr(before);
    EXPECT_EQ(records.find(std::string("load texture: ") + c.path + " .. "), 0u) << c.name << ":\n" << records;
    EXPECT_NE(records.find(c.record), std::string::npos) << c.name << ":\n" << records;
  }
}

// Each input that crashed, hung or exhausted DevIL 1.7.8 fails cleanly within a
// second. Each load runs in a child process, so a crash or a hang shows up as
// this test's failure instead of taking the test program down.
TEST_F(TextureLoad, InputsThatBreakDevILFailCleanlyWithinASecond) {
  const char* names[] = {"devil_crash_DecompressARGB_1.dds", "devil_crash_DecompressARGB_2.dds",
                         "devil_dds_huge_height_alloc.dds",  "devil_jpeg_hang.jpg",
                         "devil_png_hang.png",               "devil_unknown_type_tga_1.5GB_alloc.bin"};
  std::vector<std::pair<std::string, Bytes>> items;
  for (const char* name : names) items.push_back({std::string("textures/") + name, fixtureFile(name)});
  ResourceArchive archive(items);
  for (const char* name : names) {
    std::string logPath = archive.dir.file(std::string(name) + ".log");
    coreLog.stream.flush();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(1);
      coreLog.stream.close();
      coreLog.stream.open(logPath);
      Loader own(nullptr);
      own.open("data.zip");
      GLTexture texture;
      texture.path = std::string("textures/") + name;
      int result = loadTexture(own, texture);
      coreLog.stream.flush();
      _exit(result == 1 && texture.name == 0 ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << name << " ended the load by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << name << " did not fail with result 1";
    std::string log = readTextFile(logPath);
    bool unknown = std::string(name).find(".bin") != std::string::npos;
    EXPECT_NE(log.find(unknown ? "ilLoadL errorcode: 1283\n" : "ilLoadL errorcode: 1288\n"), std::string::npos)
        << name << ":\n" << log;
  }
}
