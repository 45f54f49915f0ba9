// GLFont on a real GL context: the 95 lists, widths as FreeType gives them at
// em 1, letters that draw filled and extruded, and a font that cannot be
// opened (its box, empty lists, zero widths).
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "effects/gl_font.h"
#include "effects/font_lookup.h"
#include "effects/glyph_outline.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/message_capture.h"

namespace {

const int side = 256;

struct GlFontTest : ::testing::Test {
  GlTestContext gl;
  void SetUp() override {
    ASSERT_TRUE(gl.create(side, side));
    ASSERT_EQ(glewInit(), (GLenum)GLEW_OK);
    capturedMessages().clear();
  }
  // Draws one character's list white on black, the em 200 pixels tall with
  // the pen at (20, 40), turned `turn` degrees about y; returns the pixels.
  std::vector<unsigned char> drawCharacter(const GLFont& font, char c, float turn) {
    glViewport(0, 0, side, side);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, side, 0, side, -500, 500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(20, 40, 0);
    glScalef(200, 200, 200);
    glRotatef(turn, 0, 1, 0);
    glColor3f(1, 1, 1);
    glListBase((GLuint)font.listBase);
    glCallLists(1, GL_UNSIGNED_BYTE, &c);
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

TEST_F(GlFontTest, NinetyFiveListsWithFreeTypeAdvancesAtEmOne) {
  GLFont font;
  createGLFont(font);
  EXPECT_TRUE(capturedMessages().empty());
  ASSERT_TRUE(font.created);
  for (int code = 32; code <= 126; ++code) EXPECT_TRUE(glIsList(font.listBase + code)) << code;
  EXPECT_FALSE(glIsList(font.listBase + 127));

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
  int32_t base = font.listBase;
  createGLFont(font);
  EXPECT_EQ(font.listBase, base);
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
  // The list ends with the pen moved on by the glyph's width.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glListBase((GLuint)font.listBase);
  glCallLists(3, GL_UNSIGNED_BYTE, "HiW");
  float m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_NEAR(m[12], 2.0f * halfTextWidth(font, "HiW"), 1e-5f);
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
    EXPECT_TRUE(glIsList(font.listBase + code));
    EXPECT_EQ(font.glyphMetrics[code - 32].cellIncX, 0.0f);
  }
  EXPECT_EQ(halfTextWidth(font, "Delta Dispatch"), 0.0f);
  EXPECT_EQ(litPixels(drawCharacter(font, 'H', 0)), 0);
}
