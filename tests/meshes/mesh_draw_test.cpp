// Upload and drawing under Xvfb: the buffers' sizes and layout, the pixels a
// known triangle lights from buffers and from client memory, the uv rules of
// the two draws, and the archive's full-screen quad covering the viewport with
// its texture the right way up.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "app/log.h"
#include "gpu/attributes.h"
#include "gpu/builtin_programs.h"
#include "gpu/matrix_stack.h"
#include "gpu/state_cache.h"
#include "resources/mesh.h"
#include "resources/texture.h"
#include "tests/textures/png_encoder.h"
#include "tests/textures/resource_test_support.h"
#include "tools/assetgen/meshes/mesh_shapes.h"

namespace {

const int kSize = 32;

class MeshDraw : public GlResourceTest {
 protected:
  OffscreenTarget target;

  void SetUp() override {
    GlResourceTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(target.create(kSize, kSize));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    clear();
  }
  void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

const std::vector<int> kBlack = {0, 0, 0, 255}, kWhite = {255, 255, 255, 255};
const std::vector<int> kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255};

// The lower-left half of the viewport: (-1, -1), (1, -1), (-1, 1) under identity matrices.
Mesh lowerLeftTriangle(bool withUvs) {
  Mesh mesh;
  mesh.points = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
  mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  if (withUvs) mesh.uvs = {0.75f, 0.5f, 0.75f, 0.5f, 0.75f, 0.5f};
  mesh.polygons = {0, 1, 2};
  return mesh;
}

// A 2 x 1 texture: left texel red, right texel green, sampled without blending.
GLuint redGreenTexture() {
  GLuint name = 0;
  const unsigned char bgra[8] = {0, 0, 255, 255, 0, 255, 0, 255};
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  return name;
}

GLint integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace

TEST_F(MeshDraw, UploadLogsBufferSizesAndInterleavesThirtyTwoBytesAVertex) {
  ResourceArchive archive({});
  Mesh mesh;
  for (int v = 0; v < 300; ++v) {
    mesh.points.insert(mesh.points.end(), {(float)v, v + 0.25f, v + 0.5f});
    mesh.normals.insert(mesh.normals.end(), {-(float)v, -1.0f, -2.0f});
  }
  for (int t = 0; t < 100; ++t) mesh.polygons.insert(mesh.polygons.end(), {3 * t, 3 * t + 1, 3 * t + 2});
  struct Case {
    const char* name;
    std::vector<float> uvs;
  };
  std::vector<float> uvs;
  for (int v = 0; v < 300; ++v) uvs.insert(uvs.end(), {v / 300.0f, 1 - v / 300.0f});
  for (const Case& c : {Case{"with uvs", uvs}, Case{"without uvs", {}}}) {
    mesh.uvs = c.uvs;
    ASSERT_EQ(uploadMesh(mesh.indexBuffer, mesh.polygons, mesh.points, mesh.normals, GL_STATIC_DRAW, mesh.vertexBuffer,
                         mesh.uvs),
              0);
    EXPECT_NE(mesh.indexBuffer, 0u);
    EXPECT_NE(mesh.vertexBuffer, 0u);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0) << c.name;
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0) << c.name;

    std::vector<float> vertices(300 * 8);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)(vertices.size() * 4), vertices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (int v : {0, 1, 299}) {
      const float* vertex = &vertices[v * 8];
      float u = c.uvs.empty() ? 0.0f : c.uvs[2 * v], w = c.uvs.empty() ? 0.0f : c.uvs[2 * v + 1];
      EXPECT_EQ(std::vector<float>(vertex, vertex + 8),
                (std::vector<float>{u, w, -(float)v, -1.0f, -2.0f, (float)v, v + 0.25f, v + 0.5f}))
          << c.name << ", vertex " << v;
    }
    std::vector<int32_t> indices(300);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, 1200, indices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(indices, mesh.polygons) << c.name;
  }
  const std::string record =
      "uploading polygons..\n\tallocated mem size: 1200 bytes.\nuploading vertex streams..\n\tallocated mem size: "
      "9600 bytes.\n";
  EXPECT_EQ(archive.log(), record + record);
}

TEST_F(MeshDraw, KnownTriangleLightsItsPixelsFromBuffersAndFromClientMemory) {
  for (bool fromBuffers : {true, false}) {
    clear();
    Mesh mesh = lowerLeftTriangle(false);
    if (fromBuffers) {
      uploadMesh(mesh.indexBuffer, mesh.polygons, mesh.points, mesh.normals, GL_STATIC_DRAW, mesh.vertexBuffer,
                 mesh.uvs);
      drawMeshBuffers(mesh.indexBuffer, mesh.vertexBuffer, mesh.points.size() / 3, mesh.polygons.size());
      EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
      EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    } else {
      drawMesh(mesh);
    }
    const char* how = fromBuffers ? "from buffers" : "from client memory";
    EXPECT_EQ(target.pixel(1, 1), kWhite) << how;
    EXPECT_EQ(target.pixel(kSize - 6, 2), kWhite) << how;
    EXPECT_EQ(target.pixel(2, kSize - 6), kWhite) << how;
    EXPECT_EQ(target.pixel(kSize - 2, kSize - 2), kBlack) << how;
    EXPECT_EQ(target.pixel(kSize / 2 + 3, kSize / 2 + 3), kBlack) << how << ": beyond the diagonal";
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << how;
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << how;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << how;
  }
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// A run of draws between bindMeshBuffers and unbindMeshBuffers, with the
// matrix and colour changing between copies as the scenes change them, gives
// the pixels of drawMeshBuffers for each copy and leaves the same state. Drawn
// with the GL layer's flat-colour program: the matrix and the colour reach it
// only through the layer (its uniform and the vertexColor attribute).
TEST_F(MeshDraw, BoundRunDrawsWhatSeparateDrawsDraw) {
  ASSERT_EQ(gpuBuildBuiltinPrograms(), 0) << gpuBuiltinProgramsFailure();
  gpuResetMatrices();
  Mesh mesh = lowerLeftTriangle(false);
  uploadMesh(mesh.indexBuffer, mesh.polygons, mesh.points, mesh.normals, GL_STATIC_DRAW, mesh.vertexBuffer, mesh.uvs);
  const float offsets[3][2] = {{0.0f, 0.0f}, {0.9f, 0.1f}, {0.3f, 1.1f}};
  const float colours[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.2f, 0.4f, 1.0f}};
  std::vector<std::vector<int>> pictures[2];
  for (bool bound : {false, true}) {
    clear();
    if (bound) bindMeshBuffers(mesh.indexBuffer, mesh.vertexBuffer);
    for (int copy = 0; copy < 3; ++copy) {
      gpuPushMatrix();
      gpuTranslatef(offsets[copy][0], offsets[copy][1], 0.0f);
      gpuScalef(0.6f, 0.6f, 1.0f);
      gpuColor4f(colours[copy][0], colours[copy][1], colours[copy][2], 1.0f);
      gpuUseFlatColorProgram();
      if (bound)
        drawBoundMeshBuffers(mesh.points.size() / 3, mesh.polygons.size());
      else
        drawMeshBuffers(mesh.indexBuffer, mesh.vertexBuffer, mesh.points.size() / 3, mesh.polygons.size());
      gpuPopMatrix();
    }
    gpuUseProgram(0);
    if (bound) unbindMeshBuffers();
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pictures[bound].push_back(target.pixel(x, y));
    const char* how = bound ? "bound run" : "separate draws";
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0) << how;
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0) << how;
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << how;
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY)) << how;
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << how;
    GLint positions = 0;
    glGetVertexAttribiv(GPU_POSITION, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &positions);
    EXPECT_EQ(positions, 0) << how;
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  // All three copies show: the picture is not one colour over black.
  int lit = 0;
  for (const std::vector<int>& pixel : pictures[1]) lit += pixel != kBlack;
  EXPECT_GT(lit, kSize * kSize / 3);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// Buffers always feed uvs (0, 0 when the mesh has none); client memory feeds
// them only for a mesh with a texture list, else the current coordinate shows.
TEST_F(MeshDraw, TextureCoordinatesFollowEachDrawsRule) {
  struct Case {
    const char* name;
    bool fromBuffers, withUvs, withTextureList;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"buffers with uvs", true, true, false, kGreen},
      {"buffers without uvs read (0, 0)", true, false, false, kRed},
      {"client memory with uvs and a texture list", false, true, true, kGreen},
      {"client memory with uvs but no texture list", false, true, false, kRed},
      {"client memory with a texture list but no uvs", false, false, true, kRed},
  };
  GLuint texture = redGreenTexture();
  glEnable(GL_TEXTURE_2D);
  for (const Case& c : cases) {
    clear();
    glTexCoord2f(0.25f, 0.5f);  // the current coordinate: red
    Mesh mesh = lowerLeftTriangle(c.withUvs);
    if (c.withTextureList) mesh.textures.resize(1);
    if (c.fromBuffers) {
      uploadMesh(mesh.indexBuffer, mesh.polygons, mesh.points, mesh.normals, GL_STATIC_DRAW, mesh.vertexBuffer,
                 mesh.uvs);
      drawMeshBuffers(mesh.indexBuffer, mesh.vertexBuffer, mesh.points.size() / 3, mesh.polygons.size());
    } else {
      drawMesh(mesh);
    }
    EXPECT_EQ(target.pixel(4, 4), c.expected) << c.name;
  }
  glDisable(GL_TEXTURE_2D);
  glDeleteTextures(1, &texture);
}

// The archive's quad, loaded as the show loads it, covers the viewport under
// any matrices that leave clip coordinates alone, and its uvs put a picture's
// lower left corner at the viewport's lower left.
TEST_F(MeshDraw, ViewportQuadCoversTheViewportWithThePictureUpright) {
  // Top row: red, green; bottom row: blue, white.
  Bytes picture = encodePng(2, 2, 4, Bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  ResourceArchive archive({{"objects/quad.mmf", textFile(writeMmfText(makeViewportQuad()))},
                           {"textures/corners.png", picture}});
  Mesh quad;
  ASSERT_EQ(loadMmf(quad, archive.archiveLoader), 0) << archive.log();
  GLTexture texture;
  texture.path = "textures/corners.png";
  ASSERT_EQ(loadTexture(archive.archiveLoader, texture), 0) << archive.log();
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  drawMesh(quad);
  glDisable(GL_TEXTURE_2D);
  EXPECT_EQ(target.pixel(0, 0), (std::vector<int>{0, 0, 255, 255})) << "lower left: blue";
  EXPECT_EQ(target.pixel(kSize - 1, 0), kWhite) << "lower right: white";
  EXPECT_EQ(target.pixel(0, kSize - 1), kRed) << "upper left: red";
  EXPECT_EQ(target.pixel(kSize - 1, kSize - 1), kGreen) << "upper right: green";
}
