// The scenes' textures in the data.zip that the build made. The cube maps are
// read as bytes and walked edge by edge with the cube-map lookup rule; the 2D
// pictures go through loadTexture and are read back from GL, so they are
// checked as the show will sample them.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/image_check.h"
#include "resources/loader.h"
#include "resources/texture.h"
#include "tests/textures/resource_test_support.h"
#include "tools/assetgen/scenes/glyph_atlas.h"

namespace {

const char* const kCubeMaps[] = {"textures/green_dim.dds", "textures/sky_dim.dds", "textures/sky.dds",
                                 "textures/orange_sky.dds", "textures/orange_sky_dim.dds"};

Bytes archiveItem(const char* path) {
  Loader archive(VV_BIN_DIR "/data.zip");
  uint32_t size = archive.fileSize(path);
  Bytes bytes(size);
  char* buffer = (char*)bytes.data();
  if (size == 0 || archive.extractFile(path, &buffer) != 0) bytes.clear();
  return bytes;
}

// The cube-map lookup of OpenGL: the face of the major axis and (s, t) on it,
// t = 0 being the first (top) row of the face's picture.
void lookUp(const double r[3], int* face, double* s, double* t) {
  double ax = std::fabs(r[0]), ay = std::fabs(r[1]), az = std::fabs(r[2]);
  double sc, tc, ma;
  if (ax >= ay && ax >= az) {
    *face = r[0] > 0 ? 0 : 1;
    sc = r[0] > 0 ? -r[2] : r[2];
    tc = -r[1];
    ma = ax;
  } else if (ay >= az) {
    *face = r[1] > 0 ? 2 : 3;
    sc = r[0];
    tc = r[1] > 0 ? r[2] : -r[2];
    ma = ay;
  } else {
    *face = r[2] > 0 ? 4 : 5;
    sc = r[2] > 0 ? r[0] : -r[0];
    tc = -r[1];
    ma = az;
  }
  *s = (sc / ma + 1) / 2;
  *t = (tc / ma + 1) / 2;
}

// The inverse: the direction of (s, t) on a face; s and t may lie a little
// outside 0..1, which gives a direction on the neighbouring face.
void direction(int face, double s, double t, double r[3]) {
  double sc = 2 * s - 1, tc = 2 * t - 1;
  const double table[6][3] = {{1, -tc, -sc}, {-1, -tc, sc}, {sc, 1, tc}, {sc, -1, -tc}, {sc, -tc, 1}, {-sc, -tc, -1}};
  for (int i = 0; i < 3; ++i) r[i] = table[face][i];
}

struct CubeFaces {
  unsigned size = 0;
  const unsigned char* pixels = nullptr;  // six faces of size x size BGRA texels, top row first
  const unsigned char* texel(int face, unsigned column, unsigned row) const {
    return pixels + (((size_t)face * size + row) * size + column) * 4;
  }
};

double colourDistance(const unsigned char* a, const unsigned char* b) {
  return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
}

TEST(SceneCubeMaps, FacesAgreeAcrossEveryEdge) {
  for (const char* path : kCubeMaps) {
    SCOPED_TRACE(path);
    Bytes dds = archiveItem(path);
    ImageType type = ImageUnknown;
    ASSERT_EQ(checkImage(dds.data(), dds.size(), &type, nullptr), ImageCheckOk);
    ASSERT_EQ(type, ImageDds);
    CubeFaces cube;
    cube.size = dds[16] | dds[17] << 8 | dds[18] << 16 | (unsigned)dds[19] << 24;
    ASSERT_GE(cube.size, 64u);
    ASSERT_EQ(dds.size(), 128 + (size_t)6 * cube.size * cube.size * 4) << "six faces, nothing else";
    cube.pixels = dds.data() + 128;

    // Each edge texel against the texel across the edge (half a texel outside
    // the face, looked up as the GPU would), and, for scale, against its
    // neighbour one step inside the same face.
    const unsigned n = cube.size;
    double across = 0, inside = 0;
    int pairs = 0;
    for (int face = 0; face < 6; ++face)
      for (unsigned i = 0; i < n; ++i) {
        const struct {
          unsigned column, row;
          double s, t;
          int stepColumn, stepRow;
        } edges[4] = {{0, i, -0.5 / n, (i + 0.5) / n, 1, 0},
                      {n - 1, i, 1 + 0.5 / n, (i + 0.5) / n, -1, 0},
                      {i, 0, (i + 0.5) / n, -0.5 / n, 0, 1},
                      {i, n - 1, (i + 0.5) / n, 1 + 0.5 / n, 0, -1}};
        for (const auto& edge : edges) {
          double r[3], s, t;
          int other;
          direction(face, edge.s, edge.t, r);
          lookUp(r, &other, &s, &t);
          ASSERT_NE(other, face);
          unsigned column = std::min(n - 1, (unsigned)(s * n)), row = std::min(n - 1, (unsigned)(t * n));
          const unsigned char* here = cube.texel(face, edge.column, edge.row);
          across += colourDistance(here, cube.texel(other, column, row));
          inside += colourDistance(here, cube.texel(face, edge.column + edge.stepColumn, edge.row + edge.stepRow));
          ++pairs;
        }
      }
    across /= pairs;
    inside /= pairs;
    // A face turned or swapped, or painted from its own 2D noise, differs
    // across its edges by many times its texel-to-texel change.
    EXPECT_LE(across, 1.2 * inside + 0.25) << "across " << across << ", inside " << inside;
  }
}

class SceneTextureLoad : public GlResourceTest {
 protected:
  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(loader.open(VV_BIN_DIR "/data.zip"), 0);
  }

  // Loads `path` and returns its level-0 texels as RGBA, first row first (the
  // picture's bottom row for a 2D texture).
  std::vector<unsigned char> load2D(const char* path, int* width, int* height) {
    GLTexture texture;
    texture.path = path;
    EXPECT_EQ(loadTexture(loader, texture), 0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLuint)bound, texture.name) << "a 2D texture";
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    std::vector<unsigned char> rgba((size_t)*width * *height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
};

TEST_F(SceneTextureLoad, CubeMapsBecomeCubeTextures) {
  for (const char* path : kCubeMaps) {
    GLTexture texture;
    texture.path = path;
    ASSERT_EQ(loadTexture(loader, texture), 0) << path;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ((GLuint)bound, texture.name) << path;
  }
}

TEST_F(SceneTextureLoad, AtlasCellsHoldTheirGlyphsInsideTheirPadding) {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba = load2D("textures/font.png", &width, &height);
  ASSERT_EQ(width, kAtlasSize);
  ASSERT_EQ(height, kAtlasSize);
  auto texel = [&](int x, int yFromTop) { return &rgba[((size_t)(height - 1 - yFromTop) * width + x) * 4]; };
  // White everywhere, even where transparent, so filtering never greys an edge.
  for (int y = 0; y < height; y += 7)
    for (int x = 0; x < width; x += 5) {
      const unsigned char* p = texel(x, y);
      ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << x << ", " << y;
    }
  const double cell = (double)kAtlasSize / kAtlasColumns;
  const int border = kAtlasPadding / 2;  // texels on each side of a cell edge that must stay clear
  for (int n = 0; n < kAtlasCells; ++n) {
    int left = (int)std::ceil((n % kAtlasColumns) * cell), top = (int)std::ceil((n / kAtlasColumns) * cell);
    int right = (int)((n % kAtlasColumns + 1) * cell), bottom = (int)((n / kAtlasColumns + 1) * cell);
    int ink = 0, stray = 0;
    for (int y = top; y < bottom && y < height; ++y)
      for (int x = left; x < right && x < width; ++x) {
        int alpha = texel(x, y)[3];
        bool nearEdge = x - left < border || right - 1 - x < border || y - top < border || bottom - 1 - y < border;
        if (nearEdge && alpha > 0) ++stray;
        if (!nearEdge && alpha > 128) ++ink;
      }
    EXPECT_GT(ink, 300) << "cell " << n << " has a glyph";
    EXPECT_EQ(stray, 0) << "cell " << n << " keeps clear of its edges";
  }
}

TEST_F(SceneTextureLoad, RibbonTextsArePlatePicturesWithText) {
  for (int i = 1; i <= 5; ++i) {
    std::string path = "textures/text_0" + std::to_string(i) + ".png";
    SCOPED_TRACE(path);
    int width = 0, height = 0;
    std::vector<unsigned char> rgba = load2D(path.c_str(), &width, &height);
    EXPECT_EQ(width, 4 * height) << "the plate is 4:1";
    int solid = 0, clear = 0;
    for (size_t p = 3; p < rgba.size(); p += 4) {
      if (rgba[p] == 255 && rgba[p - 1] > 200) ++solid;  // opaque light ink
      if (rgba[p] == 0) ++clear;
    }
    size_t texels = rgba.size() / 4;
    EXPECT_GT(solid, (int)(texels / 50)) << "text to read";
    EXPECT_GT(clear, (int)(texels / 4)) << "transparent around it";
  }
}

}  // namespace
