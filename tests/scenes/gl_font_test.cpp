// GLFont on a real GL context: the 95 runs of one buffer, widths as FreeType
// gives them at em 1, letters that draw filled and extruded through the GL
// layer's flat-colour program, and a font that cannot be opened (its box,
// empty runs, zero widths).
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "effects/gl_font.h"
#include "effects/font_lookup.h"
#include "effects/glyph_outline.h"
#include "gpu/attributes.h"
#include "gpu/builtin_programs.h"
#include "gpu/matrix_stack.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/message_capture.h"

namespace {

const int side = 256;

struct GlFontTest : ::testing::Test {
  GlTestContext gl;
  void SetUp() override {
    ASSERT_TRUE(gl.create(side, side));
    ASSERT_EQ(gpuBuildBuiltinPrograms(), 0) << gpuBuiltinProgramsFailure();
    capturedMessages().clear();
  }
  // Draws one character white on black, the em 200 pixels tall with
  // the pen at (20, 40), turned `turn` degrees about y; returns the pixels.
  std::vector<unsigned char> drawCharacter(const GLFont& font, char c, float turn) {
    glViewport(0, 0, side, side);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gpuMatrixMode(GPU_PROJECTION);
    gpuLoadIdentity();
    gpuOrtho(0, side, 0, side, -500, 500);
    gpuMatrixMode(GPU_MODELVIEW);
    gpuLoadIdentity();
    gpuTranslatef(20, 40, 0);
    gpuScalef(200, 200, 200);
    gpuRotatef(turn, 0, 1, 0);
    gpuColor4f(1, 1, 1, 1);
    gpuUseFlatColorProgram();
    drawGLFontText(font, &c, 1);
    std::vector<unsigned char> pixels(side * side * 4);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  static int litPixels(const std::vector<unsigned char>& pixels) {
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] > 128;
    return lit;
  }
  static bool lit(const std::vector<unsigned char>& pixels, int x, int y) { return pixels[(y * side + x) * 4] > 128; }
};

}  // namespace

TEST_F(GlFontTest, NinetyFiveRunsWithFreeTypeAdvancesAtEmOne) {
  GLFont font;
  createGLFont(font);
  EXPECT_TRUE(capturedMessages().empty());
  ASSERT_TRUE(font.created);
  ASSERT_TRUE(glIsBuffer(font.vertexBuffer));
  // Every printable glyph has triangles, one after the other in the buffer;
  // the space has none.
  EXPECT_EQ(font.runs[0].count, 0);
  int32_t next = font.runs[0].first;
  for (int code = 33; code <= 126; ++code) {
    const GlyphRun& run = font.runs[code - 32];
    EXPECT_GT(run.count, 0) << (char)code;
    EXPECT_EQ(run.count % 3, 0) << (char)code;
    EXPECT_EQ(run.first, next) << (char)code;
    next = run.first + run.count;
  }
  GLint bytes = 0;
  glBindBuffer(GL_ARRAY_BUFFER, font.vertexBuffer);
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(bytes, next * 6 * (GLint)sizeof(float));

  std::string file;
  ASSERT_EQ(findFontFile("Arial", &file), 0);
  FT_Library library;
  FT_Face face;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
  EXPECT_STREQ(face->family_name, "Liberation Sans");  // fontconfig's "Arial"
  for (int code = 32; code <= 126; ++code) {
    ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE), 0);
    float expected = (float)face->glyph->advance.x / face->units_per_EM;
    EXPECT_NEAR(font.glyphMetrics[code - 32].cellIncX, expected, 1e-6f) << (char)code;
    EXPECT_EQ(font.glyphMetrics[code - 32].cellIncY, 0.0f);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // Lowercase letters stand on the baseline, below the capitals' height.
  const GlyphMetric& x = font.glyphMetrics['x' - 32];
  const GlyphMetric& h = font.glyphMetrics['H' - 32];
  EXPECT_NEAR(h.originY, 0.688f, 0.005f);
  EXPECT_LT(x.blackBoxY, h.blackBoxY);

  // A second call hands back what exists.
  uint32_t buffer = font.vertexBuffer;
  createGLFont(font);
  EXPECT_EQ(font.vertexBuffer, buffer);
  deleteGLFont(font);
  EXPECT_FALSE(glIsBuffer(buffer));
}

TEST_F(GlFontTest, AGlyphDrawsFilledExtrudedAndMovesThePen) {
  GLFont font;
  createGLFont(font);
  // H at em 200 px: the stems are filled, the gap between them above and
  // below the bar is not.
  std::vector<unsigned char> front = drawCharacter(font, 'H', 0);
  const GlyphMetric& h = font.glyphMetrics['H' - 32];
  int left = 20 + (int)(h.originX * 200) + 6, right = 20 + (int)((h.originX + h.blackBoxX) * 200) - 6;
  int middle = 20 + (int)((h.originX + h.blackBoxX * 0.5f) * 200);
  EXPECT_TRUE(lit(front, left, 60));
  EXPECT_TRUE(lit(front, right, 160));
  EXPECT_FALSE(lit(front, middle, 60));
  EXPECT_FALSE(lit(front, middle, 160));
  EXPECT_TRUE(lit(front, middle, 40 + (int)(0.688f * 200 / 2)));  // the bar
  EXPECT_FALSE(lit(front, 250, 250));
  // Seen edge-on the face vanishes; the 0.01-deep wall (2 pixels here) shows.
  std::vector<unsigned char> edge = drawCharacter(font, 'H', 90);
  int edgePixels = litPixels(edge);
  EXPECT_GT(edgePixels, 100);
  EXPECT_LT(edgePixels, 200 * 6);
  // Each glyph moves the pen on by its width.
  gpuMatrixMode(GPU_MODELVIEW);
  gpuLoadIdentity();
  drawGLFontText(font, "HiW", 3);
  EXPECT_NEAR(gpuModelViewMatrix()[12], 2.0f * halfTextWidth(font, "HiW"), 1e-5f);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(GlFontTest, AFontThatCannotBeOpenedShowsItsBoxAndDrawsNothing) {
  GLFont font;
  font.fontFile = "/nonexistent/no-such-font.ttf";
  createGLFont(font);
  ASSERT_EQ(capturedMessages().size(), 1u);
  EXPECT_EQ(capturedMessages()[0].caption, "GLFont");
  EXPECT_EQ(capturedMessages()[0].text, "FT_New_Face failed!");
  EXPECT_EQ(capturedMessages()[0].icon, MessageIconError);
  EXPECT_TRUE(font.created);
  for (int code = 32; code <= 126; ++code) {
    EXPECT_EQ(font.runs[code - 32].count, 0);
    EXPECT_EQ(font.glyphMetrics[code - 32].cellIncX, 0.0f);
  }
  EXPECT_EQ(halfTextWidth(font, "Delta Dispatch"), 0.0f);
  EXPECT_EQ(litPixels(drawCharacter(font, 'H', 0)), 0);
}
