// GLFont: 3D letters from an outline font. Every character code 32 to 126 is
// a run of triangles in one buffer object (front face at z = 0, back face and
// side wall down to z = -0.01, em height 1, a normal at every vertex), so a
// string is drawn with drawGLFontText: each glyph's run under the GL layer's
// current matrix, which then moves on by the glyph's width.
//
// The outlines come from the font that fontconfig matches for "Arial" when
// that is a face of Arial's metrics (Liberation Sans, Arimo or Arial itself),
// otherwise from the Liberation Sans that the archive carries
// (bundledFontPath); FreeType reads them and the GLU tessellator fills them.
// A font that cannot be found or built shows a "GLFont" box naming the step
// that failed; every run is then empty and every width is 0, and the show
// goes on without its letters.
#pragma once
#include <cstdint>
#include <string>

// The archive's copy of Liberation Sans Regular, read through the Loader.
constexpr const char* bundledFontPath = "fonts/liberation_sans-regular.ttf";

struct GlyphRun {
  int32_t first = 0, count = 0;  // vertices of the buffer
};

struct GlyphMetric {
  float blackBoxX, blackBoxY;  // size of the glyph's box
  float originX, originY;      // upper left corner of the box, from the pen position
  float cellIncX, cellIncY;    // how far the glyph moves the pen
};

class GLFont {
 public:
  static const int firstCode = 32;
  static const int glyphCount = 95;  // codes 32 to 126

  uint32_t vertexBuffer = 0;  // every glyph's triangles: position x y z, normal x y z
  GlyphRun runs[glyphCount] = {};
  GlyphMetric glyphMetrics[glyphCount] = {};
  std::string fontFile;  // the outline font; empty: the fontconfig match for "Arial"
  bool created = false;
};

// Fills the buffer, the runs and the metric table; needs a current GL
// context. Once the font exists, calling it again changes nothing.
void createGLFont(GLFont& font);

// Deletes the buffer; the font can be created again. Nothing for a font
// not created. For a whole show loaded again: the show keeps its font to the end.
void deleteGLFont(GLFont& font);

// Draws the text's characters one after the other from the GL layer's current
// model-view matrix, which each moves on by its glyph's width (left moved,
// as a pen is); characters outside 32 to 126 draw nothing and move nothing.
// Feeds vertexPosition and vertexNormal; the colour is the current one.
void drawGLFontText(const GLFont& font, const char* text, int length);

// Half the sum of the widths of the text's characters; characters outside 32
// to 126 count 0.
float halfTextWidth(const GLFont& font, const std::string& text);
