// GLFont: 3D letters from an outline font. One display list per character
// code 32 to 126 draws the glyph filled and extruded (front face at z = 0,
// back face and side wall down to z = -0.01, em height 1) and then moves the
// current position on by the glyph's width, so a string is drawn with
// glListBase(listBase) and one glCallLists of its bytes.
//
// The outlines come from the font that fontconfig matches for "Arial" when
// that is a face of Arial's metrics (Liberation Sans, Arimo or Arial itself),
// otherwise from the Liberation Sans that the archive carries
// (bundledFontPath); FreeType reads them and the GLU tessellator fills them.
// A font that cannot be found or built shows a "GLFont" box naming the step
// that failed; the lists then draw nothing and every width is 0, and the show
// goes on without its letters.
#pragma once
#include <cstdint>
#include <string>

// The archive's copy of Liberation Sans Regular, read through the Loader.
constexpr const char* bundledFontPath = "fonts/liberation_sans-regular.ttf";

struct GlyphMetric {
  float blackBoxX, blackBoxY;  // size of the glyph's box
  float originX, originY;      // upper left corner of the box, from the pen position
  float cellIncX, cellIncY;    // how far the glyph moves the pen
};

class GLFont {
 public:
  static const int firstCode = 32;
  static const int glyphCount = 95;  // codes 32 to 126

  int32_t listBase = 0;  // the first list minus 32: a character code is its own list offset
  GlyphMetric glyphMetrics[glyphCount] = {};
  std::string fontFile;  // the outline font; empty: the fontconfig match for "Arial"
  bool created = false;
};

// Reserves and fills the 95 lists and the metric table; needs a current GL
// context. Once the font exists, calling it again changes nothing.
void createGLFont(GLFont& font);

// Deletes the 95 lists; the font can be created again. Nothing for a font
// not created. For a whole show loaded again: the show keeps its font to the end.
void deleteGLFont(GLFont& font);

// Half the sum of the widths of the text's characters; characters outside 32
// to 126 count 0.
float halfTextWidth(const GLFont& font, const std::string& text);
